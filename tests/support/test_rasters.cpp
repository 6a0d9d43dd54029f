/*
 * Writes test rasters as GeoTIFF through the host's writer, and reads the first band of a raster
 * file back through GDAL as doubles. Both rely on a Google Test environment that registers itself
 * during static initialisation and sets GDAL up before the first test runs. Cells run row by row
 * from the top on both sides, so a value written at an index is found at the same index after
 * reading.
 */
#include "tests/support/test_rasters.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "hosts/common/geotiff_writer.h"

namespace support {
namespace {

// GDAL for the whole test program: drivers registered once, and let go at the end so that
// LeakSanitizer sees nothing GDAL keeps for the process. A program that set GDAL up itself (a
// QGIS application, whose layers keep datasets open until it ends) lets it go itself.
class GdalEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        // ZMAP headers hold node centres; GXF values are read in full rather than as floats.
        CPLSetConfigOption("ZMAP_PIXEL_IS_POINT", "TRUE");
        CPLSetConfigOption("GXF_DATATYPE", "Float64");
        // Asked before GDALAllRegister, after which the count is no longer zero whoever registered
        // the drivers.
        owned_ = GDALGetDriverCount() == 0;
        GDALAllRegister();
    }
    void TearDown() override {
        if (owned_) GDALDestroy();
    }

private:
    bool owned_ = false;
};

// Google Test owns and deletes the environment; the variable exists so that its initialiser
// registers it before main.
[[maybe_unused]] testing::Environment* const gdal_environment = testing::AddGlobalTestEnvironment(new GdalEnvironment);

}  // namespace

void WriteGeoTiff(const std::string& path, const TestRaster& raster) {
    // The row callback indexes `values` unchecked, so a wrong count has to return before anything
    // is written.
    ASSERT_EQ(raster.values.size(), static_cast<std::size_t>(raster.columns) * static_cast<std::size_t>(raster.rows));
    host::GeoTiffLayout layout;
    layout.columns = raster.columns;
    layout.rows = raster.rows;
    layout.type = raster.type;
    if (raster.georeferenced) layout.geotransform = raster.geotransform;
    layout.crs = raster.crs;
    layout.no_data = raster.no_data;
    layout.scale_and_offset = raster.scale_and_offset;
    if (raster.signed_byte) layout.creation_options = {"PIXELTYPE=SIGNEDBYTE"};
    const bool complex = GDALDataTypeIsComplex(raster.type) != 0;
    const std::optional<std::string> failure =
        host::WriteGeoTiff(path, layout, [&](int row, std::vector<double>& cells) {
            const auto first = raster.values.begin() + static_cast<std::ptrdiff_t>(row) * raster.columns;
            for (std::size_t column = 0; column < static_cast<std::size_t>(raster.columns); ++column) {
                const double value = first[static_cast<std::ptrdiff_t>(column)];
                if (complex) {
                    // Real and imaginary parts alternate: the value 3 in column 1 puts 3 in
                    // cells[2] and -3 in cells[3].
                    cells[2 * column] = value;
                    cells[2 * column + 1] = -value;
                } else {
                    cells[column] = value;
                }
            }
        });
    // The message is evaluated only on failure, when `failure` does hold a text.
    EXPECT_FALSE(failure) << *failure;
}

std::optional<ReadRaster> ReadWithGdal(const std::string& path) {
    GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (dataset == nullptr) return std::nullopt;
    ReadRaster raster;
    raster.columns = GDALGetRasterXSize(dataset);
    raster.rows = GDALGetRasterYSize(dataset);
    raster.driver = GDALGetDriverShortName(GDALGetDatasetDriver(dataset));
    // GDAL can fill in a default transform even when it reports failure; all zeros mean the file
    // has none.
    if (GDALGetGeoTransform(dataset, raster.geotransform.data()) != CE_None) raster.geotransform = {};
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    int has_no_data = 0;
    const double no_data = GDALGetRasterDataType(band) == GDT_Int64
                               ? static_cast<double>(GDALGetRasterNoDataValueAsInt64(band, &has_no_data))
                               : GDALGetRasterNoDataValue(band, &has_no_data);
    if (has_no_data != 0) raster.no_data = no_data;
    raster.values.resize(static_cast<std::size_t>(raster.columns) * static_cast<std::size_t>(raster.rows));
    const CPLErr read = GDALRasterIO(band, GF_Read, 0, 0, raster.columns, raster.rows, raster.values.data(),
                                     raster.columns, raster.rows, GDT_Float64, 0, 0);
    // Closed before the result is checked, so both returns release the dataset.
    GDALClose(dataset);
    if (read != CE_None) return std::nullopt;
    return raster;
}

std::vector<double> Ramp(int columns, int rows, double start, double step) {
    std::vector<double> values(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    // Multiplied rather than summed, so rounding does not build up: Ramp(3, 2, 10, 0.5) ends at 10
    // + 0.5 * 5 = 12.5.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = start + step * static_cast<double>(i);
    return values;
}

}  // namespace support
