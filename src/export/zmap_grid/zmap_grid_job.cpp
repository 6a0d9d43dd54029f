/*
 * Fills header_ with the stamp texts and the raster's size, corner centres and cell width. The
 * job's WriteHeader passes that record on as it stands, so ReadHeader has to come first.
 */
#include "export/zmap_grid/zmap_grid_job.h"

#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"

namespace tallowmere {

void ZmapGridJob::ReadHeader(GridViews& grid, const StampTexts& stamp) {
    header_.layer_name = stamp.layer_name;
    header_.date_text = stamp.date_text;
    header_.time_text = stamp.time_text;
    header_.rows = grid.props->Height();
    header_.columns = grid.props->Width();
    // The corners are the centres of the outer cells, each read as cell size, then extent.
    const double half_width_x1 = grid.band_props->MeanCellSize()->X() * 0.5;
    header_.x1 = grid.props->Extent()->XMin() + half_width_x1;
    const double half_width_x2 = grid.band_props->MeanCellSize()->X() * 0.5;
    // The far edges move inward, the near ones outward from the corner: XMax 200 with a cell width
    // of 10 gives 195.
    header_.x2 = grid.props->Extent()->XMax() - half_width_x2;
    const double half_height_y1 = grid.band_props->MeanCellSize()->Y() * 0.5;
    header_.y1 = grid.props->Extent()->YMin() + half_height_y1;
    const double half_height_y2 = grid.band_props->MeanCellSize()->Y() * 0.5;
    header_.y2 = grid.props->Extent()->YMax() - half_height_y2;
    // The cell height is not kept; it only enters y1 and y2.
    header_.cell_width = grid.band_props->MeanCellSize()->X();
}

}  // namespace tallowmere
