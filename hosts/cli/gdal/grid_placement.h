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
};

// The placement a geotransform gives a grid of `columns` by `rows` cells: the west edge is
// gt[0], the north edge gt[3], the cell width gt[1] and the cell height -gt[5]. A raster without
// a geotransform gets unit cells whose lower-left corner is (0, 0). A rotated or sheared
// geotransform (gt[2] or gt[4] not 0), or one that is not north-up (gt[1] or -gt[5] not
// positive), raises CommandError naming `path`.
GridPlacement PlaceGrid(const std::string& path, std::int32_t columns, std::int32_t rows,
                        const std::optional<std::array<double, 6>>& geotransform);

}  // namespace cli
