/*
 * Sets GDAL up once for the test program, writes one-band GeoTIFFs from in-memory descriptions and
 * reads rasters back as doubles. Registering the environment during static initialization means
 * the drivers and options are in place before a test runs. Writing reports problems as test
 * failures, while reading returns nullopt and leaves the verdict to the caller.
 */
#include "tests/support/test_rasters.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <cstdint>

namespace support {
namespace {

// GDAL for the whole test program: drivers registered once, and let go at the end so that
// LeakSanitizer sees nothing GDAL keeps for the process. A program that set GDAL up itself (a
// QGIS application, whose layers keep datasets open until it ends) lets it go itself.
class GdalEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        // Errors are no longer printed, but CPLGetLastErrorMsg still returns them for the failure
        // messages below.
        CPLSetErrorHandler(CPLQuietErrorHandler);
        // ZMAP headers hold node centres; GXF values are read in full rather than as floats.
        CPLSetConfigOption("ZMAP_PIXEL_IS_POINT", "TRUE");
        CPLSetConfigOption("GXF_DATATYPE", "Float64");
        // Must be read before GDALAllRegister, after which the count would no longer tell who set
        // GDAL up.
        owned_ = GDALGetDriverCount() == 0;
        GDALAllRegister();
    }
    void TearDown() override {
        if (owned_) GDALDestroy();
    }

private:
    bool owned_ = false;
};

// GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] testing::Environment* const gdal_environment = testing::AddGlobalTestEnvironment(new GdalEnvironment);

bool IsComplex(GDALDataType type) { return GDALDataTypeIsComplex(type) != 0; }

}  // namespace

void WriteGeoTiff(const std::string& path, const TestRaster& raster) {
    // GDAL reads columns times rows cells from the buffer, so a shorter vector would be overrun. A
    // failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(raster.values.size(), static_cast<std::size_t>(raster.columns) * static_cast<std::size_t>(raster.rows));
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    ASSERT_NE(driver, nullptr);
    // Passing nullptr starts a new option list, which the caller owns; CSLDestroy accepts a null
    // list too.
    char** options = raster.signed_byte ? CSLSetNameValue(nullptr, "PIXELTYPE", "SIGNEDBYTE") : nullptr;
    GDALDatasetH dataset = GDALCreate(driver, path.c_str(), raster.columns, raster.rows, 1, raster.type, options);
    CSLDestroy(options);
    ASSERT_NE(dataset, nullptr) << CPLGetLastErrorMsg();
    // GDALSetGeoTransform takes a non-const pointer, hence a copy of the const raster's array.
    std::array<double, 6> geotransform = raster.geotransform;
    if (raster.georeferenced) {
        EXPECT_EQ(GDALSetGeoTransform(dataset, geotransform.data()), CE_None);
    }
    if (!raster.crs.empty()) {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        EXPECT_EQ(OSRSetFromUserInput(srs, raster.crs.c_str()), OGRERR_NONE);
        EXPECT_EQ(GDALSetSpatialRef(dataset, srs), CE_None);
        // The dataset keeps its own copy of the reference system, so this one can be released.
        OSRDestroySpatialReference(srs);
    }
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    // GDAL handles the no-data value of Int64 bands through separate functions; the double version
    // does not work for them.
    if (raster.no_data && raster.type == GDT_Int64) {
        EXPECT_EQ(GDALSetRasterNoDataValueAsInt64(band, static_cast<std::int64_t>(*raster.no_data)), CE_None);
    } else if (raster.no_data) {
        EXPECT_EQ(GDALSetRasterNoDataValue(band, *raster.no_data), CE_None);
    }
    if (raster.scale_and_offset) {
        EXPECT_EQ(GDALSetRasterScale(band, (*raster.scale_and_offset)[0]), CE_None);
        EXPECT_EQ(GDALSetRasterOffset(band, (*raster.scale_and_offset)[1]), CE_None);
    }
    CPLErr written = CE_None;
    if (IsComplex(raster.type)) {
        // Real and imaginary parts alternate: values 3 and 4 become 3, -3, 4, -4, matching the
        // layout of GDT_CFloat64.
        std::vector<double> pairs;
        for (double value : raster.values) {
            pairs.push_back(value);
            pairs.push_back(-value);
        }
        written = GDALRasterIO(band, GF_Write, 0, 0, raster.columns, raster.rows, pairs.data(), raster.columns,
                               raster.rows, GDT_CFloat64, 0, 0);
    } else {
        std::vector<double> cells = raster.values;
        written = GDALRasterIO(band, GF_Write, 0, 0, raster.columns, raster.rows, cells.data(), raster.columns,
                               raster.rows, GDT_Float64, 0, 0);
    }
    EXPECT_EQ(written, CE_None) << CPLGetLastErrorMsg();
    // Closing writes out what GDAL still caches, so the file is complete only after this.
    GDALClose(dataset);
}

std::optional<ReadRaster> ReadWithGdal(const std::string& path) {
    GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (dataset == nullptr) return std::nullopt;
    ReadRaster raster;
    raster.columns = GDALGetRasterXSize(dataset);
    raster.rows = GDALGetRasterYSize(dataset);
    // Assigning to a std::string copies the name, which keeps it valid after the dataset is
    // closed.
    raster.driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset));
    // On failure GDAL may have filled in a default transform, so it is reset to zeros to mark a
    // file without one.
    if (GDALGetGeoTransform(dataset, raster.geotransform.data()) != CE_None) raster.geotransform = {};
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    int has_no_data = 0;
    const double no_data = GDALGetRasterDataType(band) == GDT_Int64
                               ? static_cast<double>(GDALGetRasterNoDataValueAsInt64(band, &has_no_data))
                               : GDALGetRasterNoDataValue(band, &has_no_data);
    // The returned number alone cannot show whether a no-data value is declared; the flag does.
    if (has_no_data != 0) raster.no_data = no_data;
    raster.values.resize(static_cast<std::size_t>(raster.columns) * static_cast<std::size_t>(raster.rows));
    const CPLErr read = GDALRasterIO(band, GF_Read, 0, 0, raster.columns, raster.rows, raster.values.data(),
                                     raster.columns, raster.rows, GDT_Float64, 0, 0);
    // Closed before the result is checked, so a failed read releases the dataset too.
    GDALClose(dataset);
    if (read != CE_None) return std::nullopt;
    return raster;
}

std::vector<double> Ramp(int columns, int rows, double start, double step) {
    std::vector<double> values(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    // Multiplying by the index avoids the rounding error that repeated addition gathers. Ramp(2,
    // 2, 10, 0.5) gives 10, 10.5 in the top row and 11, 11.5 below.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = start + step * static_cast<double>(i);
    return values;
}

}  // namespace support
