/*
 * Checks an exported grid against the raster it came from, both held as row-major cell values with
 * a geotransform. Window cuts the expected part out of an input, ReadZmapXyz rebuilds a raster
 * from a point file, and the two Expect functions then compare placement and cells. Mismatches are
 * reported as GoogleTest failures, so a caller goes on unless it asserts on a result itself.
 */
#include "tests/cli/output_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace cli_test {
namespace {

using support::ReadRaster;

// The same number as the 0.10000000E+31 of the ZMAP headers, so a null read from a point compares
// equal to it.
constexpr double kZmapNull = 1e30;

// The match is exact, and without a no-data value no cell is null; NaN equals nothing, so it is
// never null here.
bool IsNull(double value, const std::optional<double>& no_data) { return no_data && value == *no_data; }

}  // namespace

void ExpectSamePlacement(const ReadRaster& input, const ReadRaster& output) {
    // A reader that works the cell size out from two corners loses what their digits lose.
    const std::array<double, 6>& gt = input.geotransform;
    // The larger origin coordinate sets one absolute allowance for all six terms: an origin of
    // (-1234.5, 5025) allows about 5e-11, for the cell size too.
    const double precision = 1e-14 * std::max({1.0, std::fabs(gt[0]), std::fabs(gt[3])});
    for (std::size_t i = 0; i < gt.size(); ++i) {
        EXPECT_NEAR(output.geotransform[i], gt[i], precision) << "geotransform term " << i;
    }
}

void ExpectSameCells(const ReadRaster& input, const ReadRaster& output, double relative_tolerance) {
    ASSERT_EQ(output.columns, input.columns);
    ASSERT_EQ(output.rows, input.rows);
    // Equal sizes keep the loop's index inside both vectors; a failed ASSERT leaves only this
    // function.
    ASSERT_EQ(output.values.size(), input.values.size());
    for (std::size_t i = 0; i < input.values.size(); ++i) {
        const double expected = input.values[i];
        const double got = output.values[i];
        const int column = static_cast<int>(i % static_cast<std::size_t>(input.columns));
        const int row = static_cast<int>(i / static_cast<std::size_t>(input.columns));
        if (IsNull(expected, input.no_data)) {
            EXPECT_TRUE(IsNull(got, output.no_data)) << "column " << column << ", row " << row << " reads " << got;
        } else {
            EXPECT_FALSE(IsNull(got, output.no_data)) << "column " << column << ", row " << row;
            // Relative above a magnitude of 1, absolute below it: 5e-8 allows 5e-5 at 1000 but
            // 5e-8 at 0.01.
            EXPECT_NEAR(got, expected, relative_tolerance * std::max(1.0, std::fabs(expected)))
                << "column " << column << ", row " << row;
        }
    }
}

std::optional<ReadRaster> ReadZmapXyz(const std::string& path, const ReadRaster& input) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // The geotransform is copied, not read, so the cell-centre test below is what proves the
    // placement.
    ReadRaster output = input;
    output.no_data = kZmapNull;
    // A cell that gets no point stays NaN, which fails ExpectSameCells against a number or a null.
    output.values.assign(input.values.size(), std::nan(""));
    std::vector<bool> seen(input.values.size(), false);
    const std::array<double, 6>& gt = input.geotransform;
    std::string line;
    int header_marks = 0;
    while (std::getline(file, line)) {
        // Everything up to and including the second line that starts with '@' is header.
        if (header_marks < 2) {
            if (!line.empty() && line[0] == '@') ++header_marks;
            continue;
        }
        std::istringstream fields(line);
        double x = 0.0, y = 0.0, z = 0.0;
        if (!(fields >> x >> y >> z)) {
            ADD_FAILURE() << "not a point: " << line;
            return std::nullopt;
        }
        // With an origin of 1000 and cells of 10, x = 1005 gives column 0 and x = 1010 gives 0.5,
        // which is refused.
        const double column = (x - gt[0]) / gt[1] - 0.5;
        const double row = (y - gt[3]) / gt[5] - 0.5;
        const long c = std::lround(column);
        const long r = std::lround(row);
        if (std::fabs(column - static_cast<double>(c)) > 1e-6 || std::fabs(row - static_cast<double>(r)) > 1e-6 ||
            c < 0 || r < 0 || c >= input.columns || r >= input.rows) {
            ADD_FAILURE() << "a point on no cell centre: " << line;
            return std::nullopt;
        }
        const std::size_t at =
            static_cast<std::size_t>(r) * static_cast<std::size_t>(input.columns) + static_cast<std::size_t>(c);
        if (seen[at]) {
            ADD_FAILURE() << "a cell given twice: " << line;
            return std::nullopt;
        }
        seen[at] = true;
        output.values[at] = z;
    }
    return output;
}

ReadRaster Window(const ReadRaster& raster, int column, int row, int columns, int rows) {
    ReadRaster window = raster;
    window.columns = columns;
    window.rows = rows;
    // Column 3 of a grid from x = 1000 with cells of 10 moves the origin to 1030. The rotation
    // terms are not applied, and the window must lie inside the raster, as nothing checks the
    // indices.
    window.geotransform[0] += column * raster.geotransform[1];
    window.geotransform[3] += row * raster.geotransform[5];
    window.values.clear();
    for (int r = row; r < row + rows; ++r) {
        for (int c = column; c < column + columns; ++c) {
            window.values.push_back(
                raster.values[static_cast<std::size_t>(r) * static_cast<std::size_t>(raster.columns) +
                              static_cast<std::size_t>(c)]);
        }
    }
    return window;
}

}  // namespace cli_test
