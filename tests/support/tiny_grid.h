#pragma once

#include <string>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "tests/support/export_session.h"

namespace exports_test {

// A raster of 3 columns and 2 rows with its lower-left corner at (1000, 5000), cells 25 wide and
// 20 high and the no-data value -9999, holding a positive, a negative, a null and a zero cell.
headless::MemoryGrid TinyGrid();
std::vector<double> TinyValues();

// Boxes whose window is the east two columns of the tiny raster, 1025..1075 x 5000..5040.
ExtentBoxes TinyWindowBoxes();

// The file an export of the tiny raster (layer "Depth") writes; a subset export's is that of the
// window of TinyWindowBoxes.
std::string TinyGolden(const ExportChoice& choice);

}  // namespace exports_test
