#pragma once

#include <gdal.h>
#include <qgscoordinatereferencesystem.h>
#include <qgsmapcanvas.h>
#include <qgsrasterlayer.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_rasters.h"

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

// A raster of `columns` × `rows` cells of `type` holding `values`, of 10 m cells in UTM zone 31N
// (EPSG:32631) whose upper-left corner is (500000, 6000030).
support::TestRaster Raster(int columns, int rows, GDALDataType type, std::vector<double> values);

// A QGIS raster layer of the GDAL provider over `path`; fails the test when QGIS cannot open it.
std::unique_ptr<QgsRasterLayer> GdalLayer(const std::string& path, const std::string& name = "layer");

// A canvas of `width` × `height` pixels, shown on the offscreen screen so that it has its size,
// drawing in `crs` and showing `extent`.
std::unique_ptr<QgsMapCanvas> Canvas(int width, int height, const QgsCoordinateReferenceSystem& crs,
                                     const QgsRectangle& extent);

}  // namespace qgis_test
