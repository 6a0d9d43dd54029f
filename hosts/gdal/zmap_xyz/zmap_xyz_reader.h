#pragma once

#include <gdal_priv.h>

namespace gdal_host {

// The ZMAP XYZ point files that the exports write, read back as a grid: their stamp and header
// as the exports write them (a file that differs is not claimed, whatever its name: other point
// files stay GDAL's XYZ driver's), then one point per cell, column by column from the west, each
// column from its top row down, every column with the same northings. The grid's size, cell size
// and placement (from the cells' centres) come from the first column and the last point, so that
// opening reads little; the cells are read at the first read of the band, which fails when a
// point is not where the grid's would be. Null cells (the text 0.10000000E+31) read as the band's
// no-data value, 1e30. One Float64 band.
bool IdentifyZmapXyz(GDALOpenInfo* open_info);
GDALDataset* OpenZmapXyz(GDALOpenInfo* open_info);

}  // namespace gdal_host
