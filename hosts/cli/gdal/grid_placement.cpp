/*
 * Turns a geotransform into the extent and cell size of a north-up grid, or into a refusal with
 * its reason. PlaceGrid checks the terms first, computes the edges, then checks those too; each
 * refusal falls back to the unit cells that a raster without a geotransform gets.
 */
#include "hosts/cli/gdal/grid_placement.h"

#include <algorithm>
#include <cmath>

#include "hosts/cli/shortest_text.h"

namespace cli {
namespace {

std::string Terms(const std::array<double, 6>& gt) {
    std::string text;
    for (const double term : gt) text += (text.empty() ? "" : ", ") + ShortestText(term);
    return text;
}

// Cell sizes and the georeferenced flag keep their defaults: 240 x 180 cells span 0 to 240 by 0 to
// 180.
GridPlacement UnitCells(std::int32_t columns, std::int32_t rows) {
    GridPlacement placement;
    placement.extent = {0.0, 0.0, static_cast<double>(columns), static_cast<double>(rows)};
    return placement;
}

}  // namespace

GridPlacement PlaceGrid(std::int32_t columns, std::int32_t rows,
                        const std::optional<std::array<double, 6>>& geotransform) {
    if (!geotransform) return UnitCells(columns, rows);
    const std::array<double, 6>& gt = *geotransform;
    const auto refused = [&](std::string reason) {
        GridPlacement unit = UnitCells(columns, rows);
        unit.refusal = std::move(reason);
        return unit;
    };
    // Must come first: a NaN in gt[2] would otherwise be reported as rotation, and an infinite
    // cell width would pass the sign test.
    if (!std::all_of(gt.begin(), gt.end(), [](double term) { return std::isfinite(term); })) {
        return refused("the raster's geotransform holds a term that is not a finite number (" + Terms(gt) +
                       "); only rasters placed by finite numbers can be exported");
    }
    if (gt[2] != 0.0 || gt[4] != 0.0) {
        return refused("the raster is rotated or sheared (geotransform terms " + ShortestText(gt[2]) + " and " +
                       ShortestText(gt[4]) + "); only north-up rasters can be exported");
    }
    if (!(gt[1] > 0.0) || !(-gt[5] > 0.0)) {
        return refused("the raster is not north-up (cell width " + ShortestText(gt[1]) + ", row step " +
                       ShortestText(gt[5]) + "); only north-up rasters can be exported");
    }
    GridPlacement placement;
    placement.cell_width = gt[1];
    placement.cell_height = -gt[5];
    placement.extent.xmin = gt[0];
    placement.extent.ymax = gt[3];
    // For 240 x 180 cells of 25 from (412000, 6551000), xmax is 418000 and ymin is 6551000 - 180 *
    // 25 = 6546500, as gt[5] is negative.
    placement.extent.xmax = gt[0] + columns * gt[1];
    placement.extent.ymin = gt[3] + rows * gt[5];
    placement.georeferenced = true;
    // Finite terms can still overflow when multiplied: ten columns of width 1e308 give an infinite
    // xmax.
    if (!std::isfinite(placement.extent.xmax) || !std::isfinite(placement.extent.ymin)) {
        return refused("the raster's extent reaches beyond the largest number (geotransform " + Terms(gt) +
                       "); only rasters with a finite extent can be exported");
    }
    return placement;
}

}  // namespace cli
