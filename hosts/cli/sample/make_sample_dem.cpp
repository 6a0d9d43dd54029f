// Writes the sample raster: a small float32 GeoTIFF that looks like a terrain model, a valley
// between two hills on a gentle slope, with a lake of no-data cells, in southern Norway in
// ETRS89 / UTM zone 32N (EPSG:25832), so that a desktop GIS places it on the earth. Everything
// comes from a formula, so every run writes the same file.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kColumns = 240;
constexpr int kRows = 180;
constexpr double kCellSize = 25.0;
constexpr double kWest = 412000.0;
constexpr double kNorth = 6551000.0;
constexpr float kNoData = -9999.0f;
constexpr int kCoordinateSystem = 25832;  // ETRS89 / UTM zone 32N

double Bump(double x, double y, double cx, double cy, double radius) {
    const double dx = x - cx;
    const double dy = y - cy;
    return std::exp(-(dx * dx + dy * dy) / (2.0 * radius * radius));
}

// Height in metres at (x, y), in metres from the north-west corner (y positive southwards), or
// none inside the lake.
float Height(double x, double y) {
    const double lake_x = (x - 3900.0) / 520.0;
    const double lake_y = (y - 2900.0) / 330.0;
    if (lake_x * lake_x + lake_y * lake_y < 1.0) return kNoData;
    const double slope = 140.0 + 0.012 * x - 0.008 * y;
    const double hills = 95.0 * Bump(x, y, 1500.0, 1400.0, 650.0) + 60.0 * Bump(x, y, 4700.0, 1100.0, 500.0);
    const double valley = -38.0 * Bump(x, y, 3600.0, 2800.0, 900.0);
    const double ripples = 3.5 * std::sin(x / 310.0) * std::cos(y / 430.0);
    return static_cast<float>(slope + hills + valley + ripples);
}

bool Fail(const char* what) {
    std::fprintf(stderr, "tallowmere-make-sample: %s: %s\n", what, CPLGetLastErrorMsg());
    return false;
}

bool WriteSample(const char* path) {
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    if (driver == nullptr) return Fail("GDAL has no GTiff driver");
    char** options = CSLSetNameValue(nullptr, "COMPRESS", "DEFLATE");
    GDALDatasetH dataset = GDALCreate(driver, path, kColumns, kRows, 1, GDT_Float32, options);
    CSLDestroy(options);
    if (dataset == nullptr) return Fail("cannot create the file");

    bool written = true;
    std::array<double, 6> geotransform{kWest, kCellSize, 0.0, kNorth, 0.0, -kCellSize};
    if (GDALSetGeoTransform(dataset, geotransform.data()) != CE_None) written = Fail("cannot set the geotransform");
    OGRSpatialReferenceH system = OSRNewSpatialReference(nullptr);
    if (written && (OSRImportFromEPSG(system, kCoordinateSystem) != OGRERR_NONE ||
                    GDALSetSpatialRef(dataset, system) != CE_None)) {
        written = Fail("cannot set the coordinate system");
    }
    OSRDestroySpatialReference(system);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    if (written && GDALSetRasterNoDataValue(band, kNoData) != CE_None) written = Fail("cannot set the no-data value");
    std::vector<float> cells(static_cast<std::size_t>(kColumns) * kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            cells[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)] =
                Height((column + 0.5) * kCellSize, (row + 0.5) * kCellSize);
        }
    }
    if (written && GDALRasterIO(band, GF_Write, 0, 0, kColumns, kRows, cells.data(), kColumns, kRows, GDT_Float32, 0,
                                0) != CE_None) {
        written = Fail("cannot write the cells");
    }
    GDALClose(dataset);
    if (CPLGetLastErrorType() == CE_Failure && written) written = Fail("cannot finish the file");
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tallowmere-make-sample OUTPUT.tif\n", stderr);
        return 2;
    }
    CPLSetErrorHandler(CPLQuietErrorHandler);
    GDALAllRegister();
    const bool written = WriteSample(argv[1]);
    GDALDestroy();
    if (written)
        std::printf("wrote %s: %d x %d float32 cells of %g m in EPSG:%d, no-data %g\n", argv[1], kColumns, kRows,
                    kCellSize, kCoordinateSystem, static_cast<double>(kNoData));
    return written ? 0 : 1;
}
