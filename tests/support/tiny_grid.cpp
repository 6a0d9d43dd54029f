/*
 * Supplies one small raster, the boxes that cut a window from it, and the exact text an export of
 * either should write in each format. The expected texts are literals worked out for these
 * numbers, so a change to the grid, its cells or the boxes has to be carried into them too.
 */
#include "tests/support/tiny_grid.h"

#include <string_view>

#include "tests/support/zmap_lines.h"

namespace exports_test {

headless::MemoryGrid TinyGrid() {
    headless::MemoryGrid grid;
    grid.columns = 3;
    grid.rows = 2;
    grid.xmin = 1000;
    grid.ymin = 5000;
    grid.cell_width = 25;
    grid.cell_height = 20;
    grid.no_data = -9999;
    return grid;
}

// Top row first: 1.5, -2 and the null have their centres at y 5030, the other three at y 5010.
std::vector<double> TinyValues() { return {1.5, -2, -9999, 0, 250, 3.25}; }

// An edge inside a cell takes in the whole cell: 1030 falls in the column 1025..1050, 5030 in the
// row 5020..5040.
ExtentBoxes TinyWindowBoxes() { return {"1030", "1070", "5000", "5030"}; }

namespace {

// Without the west column the first node moves from x 1012.5 to 1037.5; both rows stay.
std::string WindowGolden(std::string_view format) {
    if (format == "ZMAP GRID") {
        return support::ZmapGridStamp("Depth") +
               support::ZmapGridHeader("Depth", "2, 2, 1037.5, 1062.5, 5010, 5030", "25, 0. , 0.") +
               " -2.0000000E+00 2.50000000E+02\n"
               " 0.10000000E+31 3.25000000E+00\n";
    }
    if (format == "ZMAP XYZ") {
        return support::ZmapXyzStamp("Depth") + support::ZmapXyzHeader("Depth") +
               "1.03750000E+03 5.03000000E+03 -2.0000000E+00\n"
               "1.03750000E+03 5.01000000E+03 2.50000000E+02\n"
               "1.06250000E+03 5.03000000E+03 0.10000000E+31\n"
               "1.06250000E+03 5.01000000E+03 3.25000000E+00\n";
    }
    return "#TITLE\r\nDepth\r\n#POINTS\r\n2\r\n#ROWS\r\n2\r\n#PTSEPARATION\r\n25\r\n#RWSEPARATION\r\n20\r\n"
           "#XORIGIN\r\n1037.5\r\n#YORIGIN\r\n5030\r\n#SENSE\r\n-2 \r\n#DUMMY\r\n-1e32\r\n#GRID\r\n"
           "-2 -1e32 \r\n"
           "250 3.25 \r\n";
}

}  // namespace

std::string TinyGolden(const ExportChoice& choice) {
    const std::string_view format = choice.format;
    if (choice.subset) return WindowGolden(format);
    if (format == "ZMAP GRID") {
        // Each line is a column, north to south. Nodes are cell centres, so x starts at 1000 + 25
        // / 2 = 1012.5, and the null becomes 0.10000000E+31.
        return support::ZmapGridStamp("Depth") +
               support::ZmapGridHeader("Depth", "2, 3, 1012.5, 1062.5, 5010, 5030", "25, 0. , 0.") +
               " 1.50000000E+00 0.00000000E+00\n"
               " -2.0000000E+00 2.50000000E+02\n"
               " 0.10000000E+31 3.25000000E+00\n";
    }
    if (format == "ZMAP XYZ") {
        return support::ZmapXyzStamp("Depth") + support::ZmapXyzHeader("Depth") +
               "1.01250000E+03 5.03000000E+03 1.50000000E+00\n"
               "1.01250000E+03 5.01000000E+03 0.00000000E+00\n"
               "1.03750000E+03 5.03000000E+03 -2.0000000E+00\n"
               "1.03750000E+03 5.01000000E+03 2.50000000E+02\n"
               "1.06250000E+03 5.03000000E+03 0.10000000E+31\n"
               "1.06250000E+03 5.01000000E+03 3.25000000E+00\n";
    }
    // Any other format name gets this text: rows from the north, CRLF line ends, nulls as -1e32.
    return "#TITLE\r\n"
           "Depth\r\n"
           "#POINTS\r\n"
           "3\r\n"
           "#ROWS\r\n"
           "2\r\n"
           "#PTSEPARATION\r\n"
           "25\r\n"
           "#RWSEPARATION\r\n"
           "20\r\n"
           "#XORIGIN\r\n"
           "1012.5\r\n"
           "#YORIGIN\r\n"
           "5030\r\n"
           "#SENSE\r\n"
           "-2 \r\n"
           "#DUMMY\r\n"
           "-1e32\r\n"
           "#GRID\r\n"
           "1.5 -2 -1e32 \r\n"
           "0 250 3.25 \r\n";
}

}  // namespace exports_test
