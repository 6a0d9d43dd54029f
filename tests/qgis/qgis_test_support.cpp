#include "tests/qgis/qgis_test_support.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <QCoreApplication>

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace qgis_test {

#if defined(__SANITIZE_ADDRESS__)
UncountedLeaks::UncountedLeaks() { __lsan_disable(); }
UncountedLeaks::~UncountedLeaks() { __lsan_enable(); }
#else
UncountedLeaks::UncountedLeaks() = default;
UncountedLeaks::~UncountedLeaks() = default;
#endif

TestRaster Raster(int columns, int rows, GDALDataType type, std::vector<double> values) {
    TestRaster raster;
    raster.columns = columns;
    raster.rows = rows;
    raster.type = type;
    raster.values = std::move(values);
    return raster;
}

void WriteGeoTiff(const std::string& path, const TestRaster& raster) {
    ASSERT_EQ(raster.values.size(), static_cast<std::size_t>(raster.columns) * static_cast<std::size_t>(raster.rows));
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    ASSERT_NE(driver, nullptr);
    char** options = raster.signed_byte ? CSLSetNameValue(nullptr, "PIXELTYPE", "SIGNEDBYTE") : nullptr;
    GDALDatasetH dataset = GDALCreate(driver, path.c_str(), raster.columns, raster.rows, 1, raster.type, options);
    CSLDestroy(options);
    ASSERT_NE(dataset, nullptr) << CPLGetLastErrorMsg();
    std::array<double, 6> geotransform = raster.geotransform;
    EXPECT_EQ(GDALSetGeoTransform(dataset, geotransform.data()), CE_None);
    if (!raster.crs.empty()) {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        EXPECT_EQ(OSRSetFromUserInput(srs, raster.crs.c_str()), OGRERR_NONE);
        EXPECT_EQ(GDALSetSpatialRef(dataset, srs), CE_None);
        OSRDestroySpatialReference(srs);
    }
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    if (raster.no_data && raster.type == GDT_Int64) {
        EXPECT_EQ(GDALSetRasterNoDataValueAsInt64(band, static_cast<std::int64_t>(*raster.no_data)), CE_None);
    } else if (raster.no_data) {
        EXPECT_EQ(GDALSetRasterNoDataValue(band, *raster.no_data), CE_None);
    }
    if (raster.scale) {
        EXPECT_EQ(GDALSetRasterScale(band, *raster.scale), CE_None);
        EXPECT_EQ(GDALSetRasterOffset(band, 5.0), CE_None);
    }
    std::vector<double> cells;
    GDALDataType given = GDT_Float64;
    if (GDALDataTypeIsComplex(raster.type) != 0) {
        for (double value : raster.values) {
            cells.push_back(value);
            cells.push_back(-value);
        }
        given = GDT_CFloat64;
    } else {
        cells = raster.values;
    }
    EXPECT_EQ(GDALRasterIO(band, GF_Write, 0, 0, raster.columns, raster.rows, cells.data(), raster.columns,
                           raster.rows, given, 0, 0),
              CE_None)
        << CPLGetLastErrorMsg();
    GDALClose(dataset);
}

std::vector<double> Ramp(int columns, int rows, double start, double step) {
    std::vector<double> values(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = start + step * static_cast<double>(i);
    return values;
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
    QCoreApplication::processEvents();
    canvas->setDestinationCrs(crs);
    canvas->setExtent(extent);
    return canvas;
}

}  // namespace qgis_test
