#pragma once

#include <array>
#include <optional>
#include <string>

#include "tests/cli/test_rasters.h"

namespace cli_test {

enum class Format { ZmapGrid, ZmapXyz, Gxf };

// The geotransform at which GDAL's reader places the grid of a file the exports wrote for a
// grid placed at `input`: the same for a ZMAP grid. A GXF file carries the lower-left corner of
// the extent as its origin with sense -2 (rows from the top), while GDAL takes the origin as the
// centre of the first point, the upper-left one: its grid lies half a cell west of the input's,
// with the top row's centre on the input's lower edge.
std::array<double, 6> PlacementGdalReads(Format format, const ReadRaster& input);

// Expects `output` to hold the cells of `input`, in the same places, each within
// `relative_tolerance` of its value; a cell equal to the input's no-data value must read as the
// output's no-data value, and no other cell may.
void ExpectSameCells(const ReadRaster& input, const ReadRaster& output, double relative_tolerance);

// A ZMAP XYZ file read back: one cell per point, placed by its coordinates on `input`'s grid,
// the null value taken as the output's no-data value. Fails the test for a point that lies on
// no cell centre or on one taken already.
std::optional<ReadRaster> ReadZmapXyz(const std::string& path, const ReadRaster& input);

// The cells of columns [column, column + columns) and rows [row, row + rows) of `raster`, with
// the geotransform of that window.
ReadRaster Window(const ReadRaster& raster, int column, int row, int columns, int rows);

}  // namespace cli_test
