#pragma once

#include <gdal.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

// What a one-band GeoTIFF is to hold besides its cells.
struct GeoTiffLayout {
    int columns = 1;
    int rows = 1;
    GDALDataType type = GDT_Float32;
    std::optional<std::array<double, 6>> geotransform;  // none: the file is not georeferenced
    std::string crs;                // the coordinate system as GDAL takes it ("EPSG:25832"); none when empty
    std::optional<double> no_data;  // an Int64 band's is set as a whole number
    std::optional<std::array<double, 2>> scale_and_offset;  // the band's, when it is to declare them
    std::vector<std::string> creation_options;              // the GTiff driver's, "NAME=VALUE"
};

// Fills `cells` with the cells of `row` (0 the top row), west to east: `columns` values, or for a
// complex type `columns` pairs of a real and an imaginary part. `cells` comes sized so.
using GeoTiffRowCells = std::function<void(int row, std::vector<double>& cells)>;

// Writes a GeoTIFF at `path`, row by row from the top, so that a raster of any size takes the
// memory of one row. GDAL's drivers must be registered. Gives none when the file is written, and
// otherwise what failed, with GDAL's message; a file that failed may be left behind in part.
std::optional<std::string> WriteGeoTiff(const std::string& path, const GeoTiffLayout& layout,
                                        const GeoTiffRowCells& row_cells);

}  // namespace host
