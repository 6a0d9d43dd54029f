#pragma once

#include <cstdint>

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

}  // namespace tallowmere
