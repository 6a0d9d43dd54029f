#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/com/com_ptr.h"
#include "platform/raster/pixel_type.h"
#include "platform/raster/raster.h"

namespace platform {

struct MapExtent {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
};

// The cells of one band as a host holds them (in memory, a GDAL dataset, a QGIS provider).
// Plain C++: the raster object built over it by CreateRaster does the rest. Its grid does not
// change over its life.
class RasterSource {
public:
    virtual ~RasterSource() = default;

    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual MapExtent Extent() const = 0;
    virtual double CellWidth() const = 0;
    virtual double CellHeight() const = 0;
    virtual PixelType CellType() const = 0;
    virtual std::optional<double> NoData() const = 0;
    // The no-data value of a band of Int64 or UInt64 cells, exactly, where the host has it so: a
    // double cannot hold every such value (9007199254740993 would read as 9007199254740992). When
    // empty, which it is by default, NoData() stands, taken as the whole number it holds.
    virtual std::optional<std::int64_t> NoDataAsInt64() const { return std::nullopt; }
    virtual std::optional<std::uint64_t> NoDataAsUInt64() const { return std::nullopt; }

    // Fills `cells` with the window of `columns` by `rows` cells whose top-left cell is
    // (column, row), row 0 being the top row: in the native type, row-major from the window's
    // top row, PixelByteSize(CellType()) bytes a cell, a complex cell as its (real, imaginary)
    // pair. The window always lies inside the grid. Throws ComError with a description on failure.
    virtual void ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                            void* cells) = 0;
    // Whether ReadWindow may be called from a thread other than the one that made the source
    // (never from two at a time): then, when the thread limit is above 1, the raster reads the
    // block that follows each one of a walk in grid order while the walk goes on. False unless
    // a source says so.
    virtual bool ReadsFromAnyThread() const { return false; }
};

// The raster over a source; the object also answers IRasterProps and IRasterBandCollection,
// whose one band stands for the source. Throws ComError when the source's grid is unusable
// (no cells, an empty extent, a cell size that is not positive).
ComPtr<IRaster> CreateRaster(std::shared_ptr<RasterSource> source);

}  // namespace platform
