#pragma once

#include "export/run/export_dialog.h"
#include "export/run/grid_views.h"
#include "platform/com/com_ptr.h"
#include "platform/geometry/envelope.h"

namespace tallowmere {

// The subset window: the dialog's four extent boxes, each converted to a number with the user's
// decimal separator and snapped to the raster's cells, in the order XMin, XMax, YMin, YMax. A box
// that holds no number raises error 13 before anything of the raster is changed.
platform::ComPtr<platform::IEnvelope> SubsetWindow(ExportDialog& dialog, GridViews& grid);

// Narrows a raster to a window for the length of a run and gives it its own extent and size
// back. The band's properties, which never change, tell what the raster's own are.
class NarrowedRaster {
public:
    explicit NarrowedRaster(const GridViews& grid) : props_(grid.props), band_props_(grid.band_props) {}

    void Narrow(platform::IEnvelope* window);
    void Restore();

private:
    platform::ComPtr<platform::IRasterProps> props_;
    platform::ComPtr<platform::IRasterProps> band_props_;
};

}  // namespace tallowmere
