/*
 * Keeps the stamp, the raster's lower-left corner and its cell size from ReadHeader until
 * StartCells hands them to the line writer.
 */
#include "export/zmap_xyz/zmap_xyz_job.h"

#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"

namespace tallowmere {

void ZmapXyzJob::ReadHeader(GridViews& grid, const StampTexts& stamp) {
    stamp_ = stamp;
    platform::ComPtr<platform::IEnvelope> extent = grid.props->Extent();
    xmin_ = extent->XMin();
    ymin_ = extent->YMin();
    platform::ComPtr<platform::IPnt> cell = grid.band_props->MeanCellSize();
    cell_width_ = cell->X();
    cell_height_ = cell->Y();
}

void ZmapXyzJob::StartCells(GridViews& grid) {
    // Cell dereferences lines_ unchecked, so this has to run before the first cell.
    lines_.emplace(out_, NullTest(grid.band_props->NoDataValue().ToDouble()), xmin_, ymin_, cell_width_, cell_height_);
}

}  // namespace tallowmere
