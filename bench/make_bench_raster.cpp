// Writes the raster that bench/compare times: a float32 GeoTIFF of COLUMNS x ROWS cells of 25 m
// that looks like a terrain model, with a round hole of no-data cells, the same on every run.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr float kNoData = -9999.0f;

float Height(int column, int row, int columns, int rows) {
    // The hole is centred 60% of the way across and 40% of the way down, with radii of a twentieth
    // of the width and of the height. On 2000 x 1000 cells that is column 1200, row 400, reaching
    // 100 columns and 50 rows out.
    const double x = (column - columns * 0.6) / (columns * 0.05);
    const double y = (row - rows * 0.4) / (rows * 0.05);
    if (x * x + y * y < 1.0) return kNoData;
    return static_cast<float>(120.0 + 0.01 * column - 0.007 * row +
                              35.0 * std::sin(column / 97.0) * std::cos(row / 131.0));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_bench_raster COLUMNS ROWS OUTPUT.tif\n");
        return 2;
    }
    // Text without leading digits gives 0 here, which the check below turns away together with
    // negative sizes.
    const int columns = std::atoi(argv[1]);
    const int rows = std::atoi(argv[2]);
    if (columns <= 0 || rows <= 0) {
        std::fprintf(stderr, "make_bench_raster: COLUMNS and ROWS must be positive\n");
        return 2;
    }
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    const char* options[] = {"TILED=YES", nullptr};
    // A missing driver and a failed creation both leave a null dataset, so one check covers the
    // two.
    GDALDatasetH dataset =
        driver == nullptr ? nullptr
                          : GDALCreate(driver, argv[3], columns, rows, 1, GDT_Float32, const_cast<char**>(options));
    if (dataset == nullptr) {
        std::fprintf(stderr, "make_bench_raster: %s\n", CPLGetLastErrorMsg());
        return 1;
    }
    // North-up: rows run downwards by 25 m from the top edge. With 100 rows the top lies at
    // 4002500 and the bottom at 4000000, whatever the height.
    double transform[6] = {500000.0, 25.0, 0.0, 4000000.0 + 25.0 * rows, 0.0, -25.0};
    GDALSetGeoTransform(dataset, transform);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    GDALSetRasterNoDataValue(band, kNoData);
    // One row is held at a time and reused, so memory grows with the columns alone.
    std::vector<float> line(static_cast<std::size_t>(columns));
    int failed = 0;
    for (int row = 0; row < rows && failed == 0; ++row) {
        for (int column = 0; column < columns; ++column)
            line[static_cast<std::size_t>(column)] = Height(column, row, columns, rows);
        failed =
            GDALRasterIO(band, GF_Write, 0, row, columns, 1, line.data(), columns, 1, GDT_Float32, 0, 0) != CE_None;
    }
    GDALClose(dataset);
    GDALDestroy();
    if (failed != 0) {
        std::fprintf(stderr, "make_bench_raster: %s\n", CPLGetLastErrorMsg());
        return 1;
    }
    return 0;
}
