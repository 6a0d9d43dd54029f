#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/raster/pixel_type.h"
#include "platform/raster/raster.h"
#include "platform/raster/raster_source.h"

namespace headless {

// The grid of a memory raster: its size, its lower-left corner, its cell size, its pixel type and
// its no-data value, if any.
struct MemoryGrid {
    std::int32_t columns = 1;
    std::int32_t rows = 1;
    double xmin = 0.0;
    double ymin = 0.0;
    double cell_width = 1.0;
    double cell_height = 1.0;
    platform::PixelType pixel_type = platform::PixelType::Double;
    std::optional<double> no_data;
};

// A raster source over cells held in memory.
class MemoryRasterSource final : public platform::RasterSource {
public:
    // `cells` in the native encoding, row-major from the top row, as many bytes as the grid
    // needs. Throws ComError when they do not fit the grid.
    MemoryRasterSource(const MemoryGrid& grid, std::vector<std::byte> cells);

    // Values row-major from the top row, each converted to the grid's pixel type; a complex
    // cell takes the value as its real part and 0 as its imaginary part. Throws ComError for a
    // value the pixel type cannot hold.
    static std::shared_ptr<MemoryRasterSource> FromValues(const MemoryGrid& grid, const std::vector<double>& values);
    // For the complex pixel types: (real, imaginary) values row-major from the top row.
    static std::shared_ptr<MemoryRasterSource> FromComplexValues(const MemoryGrid& grid,
                                                                 const std::vector<std::complex<double>>& values);

    std::int32_t Width() const override { return grid_.columns; }
    std::int32_t Height() const override { return grid_.rows; }
    platform::MapExtent Extent() const override;
    double CellWidth() const override { return grid_.cell_width; }
    double CellHeight() const override { return grid_.cell_height; }
    platform::PixelType CellType() const override { return grid_.pixel_type; }
    std::optional<double> NoData() const override { return grid_.no_data; }
    std::optional<std::int64_t> NoDataAsInt64() const override { return no_data_int64_; }
    std::optional<std::uint64_t> NoDataAsUInt64() const override { return no_data_uint64_; }
    // For an Int64 or UInt64 grid, the no-data value exactly, in place of the grid's `no_data`.
    void SetNoDataExactly(std::int64_t value) { no_data_int64_ = value; }
    void SetNoDataExactly(std::uint64_t value) { no_data_uint64_ = value; }
    void ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                    void* cells) override;
    // The cells never change: any thread may read them.
    bool ReadsFromAnyThread() const override { return true; }

private:
    MemoryGrid grid_;
    std::vector<std::byte> cells_;
    std::optional<std::int64_t> no_data_int64_;
    std::optional<std::uint64_t> no_data_uint64_;
};

// A raster over a memory source built from values (see MemoryRasterSource::FromValues).
platform::ComPtr<platform::IRaster> MakeMemoryRaster(const MemoryGrid& grid, const std::vector<double>& values);

}  // namespace headless
