#pragma once

#include <cstdint>

#include "export/run/cell_walk.h"
#include "export/run/export_dialog.h"
#include "platform/com/com_ptr.h"
#include "platform/geometry/envelope.h"

namespace tallowmere {

// Snapping a typed subset edge to the cell lattice that starts at the raster's lower-left corner
// (`origin`) with steps of `cell`. Cells are counted with floor, so a value west of or below the
// corner falls in the cell that holds it like every other value.
//
// A minimum falls on the lower or left border of the cell that holds it.
double SnapMinimum(double value, double origin, double cell);
// A maximum falls on the upper or right border of the cell that holds it, so a maximum typed on a
// border reaches one cell beyond it.
double SnapMaximum(double value, double origin, double cell);

// The number of cells in a snapped span: span / cell, rounded to the nearest whole number.
std::int32_t CellCount(double span, double cell);

// All three raise error 11 for a cell size of 0 and error 6 for a count beyond a 32-bit integer.

// The subset window: the dialog's four extent boxes, each converted to a number with the user's
// decimal separator and snapped to the raster's cells, in the order XMin, XMax, YMin, YMax. A box
// that holds no number raises error 13 before anything of the raster is changed.
platform::ComPtr<platform::IEnvelope> SubsetWindow(ExportDialog& dialog, SelectedRaster& grid);

// Narrows a raster to a window for the length of a run and gives it its own extent and size
// back. The band's properties, which never change, tell what the raster's own are.
class NarrowedRaster {
public:
    explicit NarrowedRaster(const SelectedRaster& grid) : props_(grid.props), band_props_(grid.band_props) {}

    void Narrow(platform::IEnvelope* window);
    void Restore();

private:
    platform::ComPtr<platform::IRasterProps> props_;
    platform::ComPtr<platform::IRasterProps> band_props_;
};

}  // namespace tallowmere
