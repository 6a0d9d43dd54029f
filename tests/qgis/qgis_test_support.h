#pragma once

#include <gdal.h>
#include <qgscoordinatereferencesystem.h>
#include <qgsmapcanvas.h>
#include <qgsrasterlayer.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qgis_test {

// While one lives, LeakSanitizer leaves out of its count what this thread allocates: for what
// QGIS itself sets up and never frees (what its start keeps for the process, the objects its
// virtual raster provider loses on each read), never for the project's own code. Does nothing
// in a build without the sanitizers.
class UncountedLeaks {
public:
    UncountedLeaks();
    ~UncountedLeaks();
    UncountedLeaks(const UncountedLeaks&) = delete;
    UncountedLeaks& operator=(const UncountedLeaks&) = delete;
};

// A one-band GeoTIFF to write: cells row-major from the top row (a complex cell gets the value as
// its real part and its negative as its imaginary part), with the extras a QGIS layer reads
// differently from GDAL.
struct TestRaster {
    int columns = 1;
    int rows = 1;
    GDALDataType type = GDT_Float32;
    std::array<double, 6> geotransform{500000.0, 10.0, 0.0, 6000030.0, 0.0, -10.0};
    std::string crs = "EPSG:32631";
    std::optional<double> no_data;
    std::optional<double> scale;   // the band's scale (and an offset of 5) when set
    bool signed_byte = false;      // a Byte band marked PIXELTYPE=SIGNEDBYTE
    std::vector<double> values;
};

// A raster of `columns` × `rows` cells of `type` holding `values`, with the defaults above.
TestRaster Raster(int columns, int rows, GDALDataType type, std::vector<double> values);

// Writes `raster` as a GeoTIFF; fails the test (ADD_FAILURE) when GDAL cannot.
void WriteGeoTiff(const std::string& path, const TestRaster& raster);

// Distinct values for a grid: start, start + step, ... row-major.
std::vector<double> Ramp(int columns, int rows, double start, double step);

// A QGIS raster layer of the GDAL provider over `path`; fails the test when QGIS cannot open it.
std::unique_ptr<QgsRasterLayer> GdalLayer(const std::string& path, const std::string& name = "layer");

// A canvas of `width` × `height` pixels, shown on the offscreen screen so that it has its size,
// drawing in `crs` and showing `extent`.
std::unique_ptr<QgsMapCanvas> Canvas(int width, int height, const QgsCoordinateReferenceSystem& crs,
                                     const QgsRectangle& extent);

}  // namespace qgis_test
