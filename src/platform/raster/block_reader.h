#pragma once

#include <cstdint>

#include "platform/raster/pixel_block.h"
#include "platform/raster/raster_source.h"

namespace platform {

// A grid laid over a source: Width columns by Height rows covering an extent.
struct GridFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    MapExtent extent;
};

// The source's own grid, as it was when the raster was built over it.
struct SourceFrame {
    GridFrame grid;
    double cell_width = 0.0;
    double cell_height = 0.0;
    PixelType cell_type = PixelType::Double;
};

// Fills `block` with the cells of `grid` whose top-left one is (column, row): each cell samples
// `source` at its centre (nearest source cell); cells outside the source or outside the grid
// read as `outside_value`. Reads only the source window the block covers, and holds at most
// one block's worth of cells besides the block. Source failures come out as ComError.
void ReadBlock(RasterSource& source, const SourceFrame& source_frame, const GridFrame& grid, std::int64_t column,
               std::int64_t row, PixelBlock& block, Variant outside_value);

}  // namespace platform
