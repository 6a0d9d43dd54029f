#include "platform/raster/grid_sampling.h"

#include <cmath>

namespace platform {

// Every step of the centre computation is monotonic in the cell number, so the cells that land
// inside the source cannot be interleaved with cells that land outside: they form one run.
AxisSampling SampleAxis(const GridAxis& grid, const GridAxis& source, std::int64_t block_start,
                        std::int32_t block_cells) {
    AxisSampling sampling;
    sampling.source_index.assign(static_cast<std::size_t>(block_cells), -1);
    std::int32_t last = -1;
    for (std::int32_t b = 0; b < block_cells; ++b) {
        const std::int64_t cell = block_start + b;
        if (cell < 0 || cell >= grid.cells) continue;
        const double centre = grid.origin + grid.direction * ((static_cast<double>(cell) + 0.5) * grid.step);
        const double position = grid.direction * (centre - source.origin) / source.step;
        if (!(position >= 0.0 && position < static_cast<double>(source.cells))) continue;
        sampling.source_index[static_cast<std::size_t>(b)] = static_cast<std::int32_t>(std::floor(position));
        if (last < 0) sampling.first = b;
        last = b;
    }
    sampling.count = last < 0 ? 0 : last - sampling.first + 1;
    return sampling;
}

}  // namespace platform
