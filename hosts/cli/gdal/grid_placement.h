#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/raster/raster_source.h"

namespace cli {

// Where a GDAL raster's grid lies in map units.
struct GridPlacement {
    platform::MapExtent extent;
    double cell_width = 1.0;
    double cell_height = 1.0;
    bool georeferenced = false;  // false: unit cells from (0, 0), the file having no geotransform
    // Why the exports cannot take the grid; empty when they can. A refused grid is placed as unit
    // cells from (0, 0), so that its cells can still be described.
    std::string refusal;
};

// The placement a geotransform gives a grid of `columns` by `rows` cells: the west edge is
// gt[0], the north edge gt[3], the cell width gt[1] and the cell height -gt[5]. A raster without
// a geotransform gets unit cells whose lower-left corner is (0, 0). A geotransform with a term
// that is not a finite number, a rotated or sheared one (gt[2] or gt[4] not 0), one that is not
// north-up (gt[1] or -gt[5] not positive), and one whose extent is beyond the largest number
// give a refusal.
GridPlacement PlaceGrid(std::int32_t columns, std::int32_t rows,
                        const std::optional<std::array<double, 6>>& geotransform);

}  // namespace cli
