#include "hosts/cli/gdal/grid_placement.h"

#include <cmath>

#include "hosts/cli/command_error.h"
#include "hosts/cli/shortest_text.h"

namespace cli {

GridPlacement PlaceGrid(const std::string& path, std::int32_t columns, std::int32_t rows,
                        const std::optional<std::array<double, 6>>& geotransform) {
    GridPlacement placement;
    if (!geotransform) {
        placement.extent = {0.0, 0.0, static_cast<double>(columns), static_cast<double>(rows)};
        return placement;
    }
    const std::array<double, 6>& gt = *geotransform;
    if (gt[2] != 0.0 || gt[4] != 0.0) {
        throw CommandError(path + ": the raster is rotated or sheared (geotransform terms " + ShortestText(gt[2]) +
                           " and " + ShortestText(gt[4]) + "); only north-up rasters can be exported");
    }
    if (!(gt[1] > 0.0) || !(-gt[5] > 0.0) || !std::isfinite(gt[0]) || !std::isfinite(gt[3])) {
        throw CommandError(path + ": the raster is not north-up (cell width " + ShortestText(gt[1]) + ", row step " +
                           ShortestText(gt[5]) + "); only north-up rasters can be exported");
    }
    placement.cell_width = gt[1];
    placement.cell_height = -gt[5];
    placement.extent.xmin = gt[0];
    placement.extent.ymax = gt[3];
    placement.extent.xmax = gt[0] + columns * gt[1];
    placement.extent.ymin = gt[3] + rows * gt[5];
    placement.georeferenced = true;
    return placement;
}

}  // namespace cli
