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
    platform::ComPtr<platform::IEnvelope> extent = grid.props->Extent();
    header_.x_origin = extent->XMin();
    header_.y_origin = extent->YMin();
}

}  // namespace tallowmere
