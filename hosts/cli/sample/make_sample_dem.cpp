// Writes the sample raster: a small float32 GeoTIFF that looks like a terrain model, a valley
// between two hills on a gentle slope, with a lake of no-data cells, in southern Norway in
// ETRS89 / UTM zone 32N (EPSG:25832), so that a desktop GIS places it on the earth. Everything
// comes from a formula, so every run writes the same file.
#include <cpl_error.h>
#include <gdal.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/geotiff_writer.h"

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

bool WriteSample(const char* path) {
    host::GeoTiffLayout layout;
    layout.columns = kColumns;
    layout.rows = kRows;
    layout.type = GDT_Float32;
    layout.geotransform = {kWest, kCellSize, 0.0, kNorth, 0.0, -kCellSize};
    layout.crs = "EPSG:" + std::to_string(kCoordinateSystem);
    layout.no_data = kNoData;
    layout.creation_options = {"COMPRESS=DEFLATE"};
    const std::optional<std::string> failure =
        host::WriteGeoTiff(path, layout, [](int row, std::vector<double>& cells) {
            for (int column = 0; column < kColumns; ++column) {
                cells[static_cast<std::size_t>(column)] = Height((column + 0.5) * kCellSize, (row + 0.5) * kCellSize);
            }
        });
    if (failure) std::fprintf(stderr, "tallowmere-make-sample: %s\n", failure->c_str());
    return !failure;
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
