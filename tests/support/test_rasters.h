#pragma once

#include <gdal.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

// Rasters the tests write and read back with GDAL. A test program that uses them has GDAL set up
// for its whole run (drivers registered once, let go at the end unless the program had set GDAL
// up before its tests, as QGIS's application does), with GDAL's ZMAP reader taking header
// corners as node centres and its GXF reader giving doubles.
namespace support {

// A one-band raster to write: cells row-major from the top row. A complex type gets each value
// as its real part and the value's negative as its imaginary part.
struct TestRaster {
    int columns = 1;
    int rows = 1;
    GDALDataType type = GDT_Float32;
    std::array<double, 6> geotransform{1000.0, 10.0, 0.0, 2000.0, 0.0, -10.0};
    bool georeferenced = true;  // false: the file gets no geotransform
    std::string crs;            // its coordinate system as GDAL takes it ("EPSG:32631"); none when empty
    std::optional<double> no_data;
    std::optional<std::array<double, 2>> scale_and_offset;  // the band's, when it declares them
    bool signed_byte = false;                               // a Byte band marked PIXELTYPE=SIGNEDBYTE
    std::vector<double> values;
};

// Writes `raster` as a GeoTIFF; fails the test (ADD_FAILURE) when GDAL cannot.
void WriteGeoTiff(const std::string& path, const TestRaster& raster);

// A raster as GDAL reads it back: the first band's cells as doubles, row-major from the top row.
struct ReadRaster {
    int columns = 0;
    int rows = 0;
    std::array<double, 6> geotransform{};
    std::optional<double> no_data;
    std::vector<double> values;
    std::string driver;
};

// Opens `path` with GDAL, whichever driver recognises it; none when GDAL cannot. ZMAP files are
// read with their header's corners taken as node centres (GDAL's ZMAP_PIXEL_IS_POINT), which is
// how the exports write them; GXF files are read as doubles.
std::optional<ReadRaster> ReadWithGdal(const std::string& path);

// Distinct values for a grid: start, start + step, ... row-major.
std::vector<double> Ramp(int columns, int rows, double start, double step);

}  // namespace support
