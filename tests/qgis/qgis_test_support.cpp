/*
 * Builds what the map tests start from: a description of a raster, a layer opened through the GDAL
 * provider, and a canvas already on screen. Each result belongs to the calling test. Layers and
 * canvases need QGIS to be running first.
 */
#include "tests/qgis/qgis_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace qgis_test {

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer keeps a nesting count per thread, so each disable needs its enable on the same
// thread.
UncountedLeaks::UncountedLeaks() { __lsan_disable(); }
UncountedLeaks::~UncountedLeaks() { __lsan_enable(); }
#else
UncountedLeaks::UncountedLeaks() = default;
UncountedLeaks::~UncountedLeaks() = default;
#endif

support::TestRaster Raster(int columns, int rows, GDALDataType type, std::vector<double> values) {
    support::TestRaster raster;
    raster.columns = columns;
    raster.rows = rows;
    raster.type = type;
    // The negative row step makes rows run south: row 3 starts at 6000030 - 30 = 6000000.
    raster.geotransform = {500000.0, 10.0, 0.0, 6000030.0, 0.0, -10.0};
    raster.crs = "EPSG:32631";
    raster.values = std::move(values);
    return raster;
}

std::unique_ptr<QgsRasterLayer> GdalLayer(const std::string& path, const std::string& name) {
    auto layer = std::make_unique<QgsRasterLayer>(QString::fromStdString(path), QString::fromStdString(name),
                                                  QStringLiteral("gdal"));
    EXPECT_TRUE(layer->isValid()) << path;
    return layer;
}

std::unique_ptr<QgsMapCanvas> Canvas(int width, int height, const QgsCoordinateReferenceSystem& crs,
                                     const QgsRectangle& extent) {
    auto canvas = std::make_unique<QgsMapCanvas>();
    canvas->setFrameShape(QFrame::NoFrame);  // as in QGIS's main window: the map fills the widget
    canvas->resize(width, height);
    canvas->show();
    // Delivers the pending show and resize events, so the extent is fitted to the final size.
    QCoreApplication::processEvents();
    canvas->setDestinationCrs(crs);
    canvas->setExtent(extent);
    return canvas;
}

}  // namespace qgis_test
