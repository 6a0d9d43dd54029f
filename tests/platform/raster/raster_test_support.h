#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"
#include "platform/raster/pixel_block.h"
#include "platform/raster/raster.h"
#include "platform/raster/raster_props.h"
#include "platform/raster/raster_source.h"

namespace raster_test {

using platform::ComPtr;

struct Window {
    std::int32_t column, row, columns, rows;
    friend bool operator==(const Window&, const Window&) = default;
};

// Passes reads on to another source and keeps the windows asked for.
class RecordingSource final : public platform::RasterSource {
public:
    explicit RecordingSource(std::shared_ptr<platform::RasterSource> inner) : inner_(std::move(inner)) {}

    std::int32_t Width() const override { return inner_->Width(); }
    std::int32_t Height() const override { return inner_->Height(); }
    platform::MapExtent Extent() const override { return inner_->Extent(); }
    double CellWidth() const override { return inner_->CellWidth(); }
    double CellHeight() const override { return inner_->CellHeight(); }
    platform::PixelType CellType() const override { return inner_->CellType(); }
    std::optional<double> NoData() const override { return inner_->NoData(); }
    void ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                    void* cells) override {
        windows.push_back({column, row, columns, rows});
        inner_->ReadWindow(column, row, columns, rows, cells);
    }

    std::vector<Window> windows;

private:
    std::shared_ptr<platform::RasterSource> inner_;
};

// Sets the pixel-block memory limit for one test and puts the machine's default back.
class ByteLimit {
public:
    explicit ByteLimit(std::size_t bytes) { platform::SetPixelBlockByteLimit(bytes); }
    ~ByteLimit() { platform::SetPixelBlockByteLimit(0); }
    ByteLimit(const ByteLimit&) = delete;
    ByteLimit& operator=(const ByteLimit&) = delete;
};

// Values 1, 2, 3, ... row-major from the top row: each cell's value tells where it is.
inline std::vector<double> Counting(std::int32_t columns, std::int32_t rows) {
    std::vector<double> values(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i + 1);
    return values;
}

inline ComPtr<platform::IPnt> Pnt(double x, double y) {
    ComPtr<platform::IPnt> pnt = platform::NewDblPnt();
    pnt->SetCoords(x, y);
    return pnt;
}

inline ComPtr<platform::IEnvelope> Envelope(double xmin, double ymin, double xmax, double ymax) {
    ComPtr<platform::IEnvelope> envelope = platform::NewEnvelope();
    envelope->PutCoords(xmin, ymin, xmax, ymax);
    return envelope;
}

// Reads columns x rows cells from (column, row) of the raster in one block.
inline ComPtr<platform::IPixelBlock3> ReadBlock(platform::IRaster& raster, std::int32_t column, std::int32_t row,
                                                std::int32_t columns, std::int32_t rows) {
    ComPtr<platform::IPixelBlock> block = raster.CreatePixelBlock(Pnt(columns, rows).Get());
    raster.Read(Pnt(column, row).Get(), block.Get());
    return block.As<platform::IPixelBlock3>();
}

// Every cell of a block as a double, row-major from the top row.
inline std::vector<double> Cells(platform::IPixelBlock3& block) {
    std::vector<double> values;
    for (std::int32_t y = 0; y < block.Height(); ++y) {
        for (std::int32_t x = 0; x < block.Width(); ++x) values.push_back(block.GetVal(0, x, y).ToDouble());
    }
    return values;
}

// The raster as its properties now describe it, read in one block.
inline std::vector<double> ReadAll(const ComPtr<platform::IRaster>& raster) {
    ComPtr<platform::IRasterProps> props = raster.As<platform::IRasterProps>();
    return Cells(*ReadBlock(*raster, 0, 0, props->Width(), props->Height()));
}

}  // namespace raster_test
