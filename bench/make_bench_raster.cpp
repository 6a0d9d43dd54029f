// Writes the raster that bench/compare times: a float32 GeoTIFF of COLUMNS x ROWS cells of 25 m
// that looks like a terrain model, with a round hole of no-data cells, the same on every run.
#include <cpl_error.h>
#include <gdal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/geotiff_writer.h"

namespace {

constexpr float kNoData = -9999.0f;

// The hole is centred at 60% of the columns and 40% of the rows, with a half-width of 5% of each
// side. For 1000 x 1000 cells that is column 600, row 400 and 50 cells: column 649 of row 400 has
// no data, while column 650 gives x = 1.0 and is terrain again.
float Height(int column, int row, int columns, int rows) {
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
    // Text that does not start with a number comes out of atoi as 0, so the check below refuses it
    // along with zero and negative sizes.
    const int columns = std::atoi(argv[1]);
    const int rows = std::atoi(argv[2]);
    if (columns <= 0 || rows <= 0) {
        std::fprintf(stderr, "make_bench_raster: COLUMNS and ROWS must be positive\n");
        return 2;
    }
    CPLSetErrorHandler(CPLQuietErrorHandler);
    GDALAllRegister();
    host::GeoTiffLayout layout;
    layout.columns = columns;
    layout.rows = rows;
    layout.type = GDT_Float32;
    // The origin is the upper left corner and rows run south, hence the negative cell height.
    // Adding 25 m per row to the top keeps the bottom edge at 4000000 whatever ROWS is.
    layout.geotransform = {500000.0, 25.0, 0.0, 4000000.0 + 25.0 * rows, 0.0, -25.0};
    layout.no_data = kNoData;
    layout.creation_options = {"TILED=YES"};
    const std::optional<std::string> failure =
        host::WriteGeoTiff(argv[3], layout, [&](int row, std::vector<double>& cells) {
            for (int column = 0; column < columns; ++column) {
                cells[static_cast<std::size_t>(column)] = Height(column, row, columns, rows);
            }
        });
    GDALDestroy();
    if (failure) {
        std::fprintf(stderr, "make_bench_raster: %s\n", failure->c_str());
        return 1;
    }
    return 0;
}
