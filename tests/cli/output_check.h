#pragma once

#include <array>
#include <optional>
#include <string>

#include "tests/support/test_rasters.h"

namespace cli_test {

// Expects `output` to lie on the grid of `input`: the same geotransform, each term within what
// the 15 significant digits of the files' coordinates carry.
void ExpectSamePlacement(const support::ReadRaster& input, const support::ReadRaster& output);

// Expects `output` to hold the cells of `input`, in the same places, each within
// `relative_tolerance` of its value; a cell equal to the input's no-data value must read as the
// output's no-data value, and no other cell may.
void ExpectSameCells(const support::ReadRaster& input, const support::ReadRaster& output, double relative_tolerance);

// A ZMAP XYZ file read back: one cell per point, placed by its coordinates on `input`'s grid,
// the null value taken as the output's no-data value. Fails the test for a point that lies on
// no cell centre or on one taken already.
std::optional<support::ReadRaster> ReadZmapXyz(const std::string& path, const support::ReadRaster& input);

// The cells of columns [column, column + columns) and rows [row, row + rows) of `raster`, with
// the geotransform of that window.
support::ReadRaster Window(const support::ReadRaster& raster, int column, int row, int columns, int rows);

}  // namespace cli_test
