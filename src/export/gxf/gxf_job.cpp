#include "export/gxf/gxf_job.h"

#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"

namespace tallowmere {

void GxfJob::ReadHeader(GridViews& grid, const StampTexts& stamp) {
    header_.title = stamp.layer_name;
    header_.rows = grid.props->Height();
    header_.points = grid.props->Width();
    platform::ComPtr<platform::IPnt> cell = (subset_ ? grid.band_props : grid.props)->MeanCellSize();
    header_.point_separation = cell->X();
    header_.row_separation = cell->Y();
    // The origin is the grid's first point: with rows from the top (sense -2) that is the centre
    // of the upper-left cell, which is where readers put it.
    platform::ComPtr<platform::IEnvelope> extent = grid.props->Extent();
    header_.x_origin = extent->XMin() + header_.point_separation * 0.5;
    header_.y_origin = extent->YMax() - header_.row_separation * 0.5;
}

void GxfJob::PrintDueLines() noexcept {
    if (!points_) return;
    try {
        points_->PrintDueLines();
    } catch (...) {
        // The file ends with the last line it could take; the report tells of the first failure.
    }
}

}  // namespace tallowmere
