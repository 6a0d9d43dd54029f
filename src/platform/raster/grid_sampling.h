#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// One axis of a grid: cell i spans from origin + direction * i * step to
// origin + direction * (i + 1) * step. Columns run east from XMin (direction +1), rows run
// south from YMax (direction -1).
struct GridAxis {
    double origin = 0.0;
    double step = 1.0;
    double direction = 1.0;
    std::int64_t cells = 0;
};

// Which source cell each cell of a block samples along one axis. The cells that lie over the
// source form one run, [first, first + count); for them source_index holds the source cell
// under their centre. The cells before and after the run lie outside the source or outside
// the grid.
struct AxisSampling {
    std::vector<std::int32_t> source_index;
    std::int32_t first = 0;
    std::int32_t count = 0;
};

// Samples the block cells [block_start, block_start + block_cells) of `grid` on `source`, by
// the nearest source cell to each cell's centre.
AxisSampling SampleAxis(const GridAxis& grid, const GridAxis& source, std::int64_t block_start,
                        std::int32_t block_cells);

}  // namespace platform
