// The subset window: typed extents snapped to whole cells from the raster's lower-left corner.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/faults/fault_injector.h"
#include "tests/support/export_session.h"
#include "tests/support/tiny_grid.h"
#include "tests/support/zmap_lines.h"

namespace exports_test {
namespace {

// The raster is 4 by 4 cells in every test that calls this, so only the lower-left corner and the
// cell size vary.
headless::MemoryGrid Grid(double xmin, double ymin, double cell_width, double cell_height) {
    return GridOf(4, 4, xmin, ymin, cell_width, cell_height);
}

// 4 x 4 cells of 25 from (1000, 5000).
headless::MemoryGrid CornerGrid() { return Grid(1000, 5000, 25, 25); }

// Splits at each CRLF and keeps empty lines, so a line's index matches its place in the file.
std::vector<std::string> GxfLines(const std::string& file) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < file.size();) {
        const std::size_t end = file.find("\r\n", start);
        // Text after the last CRLF is dropped. Without this break, npos + 2 would wrap round to 1
        // and the loop would never end.
        if (end == std::string::npos) break;
        lines.push_back(file.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A window as the GXF subset header tells it: the centre of its upper-left cell and its size in
// cells.
struct Window {
    // Kept as text, so a comparison also checks the digits as printed. The order matters, because
    // the cases fill these fields by position.
    std::string x_origin, y_origin, columns, rows;
    friend bool operator==(const Window&, const Window&) = default;
};

// Lets gtest print a readable window when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Window& w) {
    return out << "(" << w.x_origin << ", " << w.y_origin << ") " << w.columns << " x " << w.rows;
}

struct SnapCase {
    const char* what;
    headless::MemoryGrid grid;
    ExtentBoxes boxes;
    Window window;
};

TEST(SubsetWindowTest, TypedEdgesSnapToWholeCellsFromTheCorner) {
    // Boxes hold x minimum, x maximum, y minimum, y maximum. A minimum goes down to its cell's
    // lower edge; a maximum goes to the upper edge of the cell that holds it. In the first case
    // 1030 is 1.2 cells from 1000 and snaps to 1025, while 1090 is 3.6 cells and snaps to 1100: 3
    // columns, the first centred on 1037.5. Below the corner the rounding is still downward, not
    // toward zero: 960 is -1.6 cells and snaps to 950, which gives the centre 962.5.
    const std::vector<SnapCase> cases = {
        {"inside the raster: 1025..1100 x 5000..5075",
         CornerGrid(),
         {"1030", "1090", "5010", "5060"},
         {"1037.5", "5062.5", "3", "3"}},
        {"on a cell border: a minimum stays, a maximum reaches one cell beyond",
         CornerGrid(),
         {"1050", "1050", "5050", "5050"},
         {"1062.5", "5062.5", "1", "1"}},
        {"the raster's own extent: one column and one row more",
         CornerGrid(),
         {"1000", "1100", "5000", "5100"},
         {"1012.5", "5112.5", "5", "5"}},
        {"minimum and maximum in one cell",
         CornerGrid(),
         {"1030", "1040", "5030", "5040"},
         {"1037.5", "5037.5", "1", "1"}},
        {"west of and below the corner: the cell that holds the value",
         CornerGrid(),
         {"960", "1010", "4960", "5010"},
         {"962.5", "5012.5", "3", "3"}},
        {"a maximum west of and below the corner",
         CornerGrid(),
         {"960", "990", "4960", "4990"},
         {"962.5", "4987.5", "2", "2"}},
        {"cells of 12.5",
         Grid(1000, 5000, 12.5, 12.5),
         {"1030", "1090", "5010", "5060"},
         {"1031.25", "5056.25", "6", "5"}},
        {"cells of 0.0025",
         Grid(0.5, 0.25, 0.0025, 0.0025),
         {"0.5061", "0.5124", "0.2501", "0.2549"},
         {"0.50625", "0.25375", "3", "2"}},
        {"cells 25 wide and 10 high",
         Grid(1000, 5000, 25, 10),
         {"1030", "1090", "5010", "5060"},
         {"1037.5", "5065", "3", "6"}},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExportSession session;
        // One value for each of the 16 cells; they can all be equal because only header lines are
        // compared.
        const auto raster = session.SelectGrid(c.grid, std::vector<double>(16, 1));
        const std::optional<std::string> file = session.ConvertTo(kGxfSubset, "window.gxf", c.boxes);
        ASSERT_TRUE(file);
        const std::vector<std::string> lines = GxfLines(*file);
        // The header runs to 19 lines, up to and including #GRID, and the indexing below relies on
        // them.
        ASSERT_GE(lines.size(), 19u);
        // Labels and values alternate from index 0, so #POINTS at 2 has its value at 3, #ROWS at
        // 5, #XORIGIN at 11 and #YORIGIN at 13.
        EXPECT_EQ((Window{lines[11], lines[13], lines[3], lines[5]}), c.window);
        EXPECT_TRUE(HasOwnGrid(raster));
    }
}

TEST(SubsetWindowTest, CellsOfAWindowBeyondTheRasterAreNull) {
    ExportSession session;
    session.SelectGrid(CornerGrid(), RowColumnValues(4, 4));
    // The window snaps to 950..1025 by 4950..5025 and shares one cell with the raster, the
    // lower-left one, which holds 30. Rows are written from the top, so that cell ends the first
    // row and the other eight get the dummy value.
    EXPECT_EQ(session.ConvertTo(kGxfSubset, "beyond.gxf", {"960", "1010", "4960", "5010"}),
              "#TITLE\r\nDepth\r\n#POINTS\r\n3\r\n#ROWS\r\n3\r\n#PTSEPARATION\r\n25\r\n#RWSEPARATION\r\n25\r\n"
              "#XORIGIN\r\n962.5\r\n#YORIGIN\r\n5012.5\r\n#SENSE\r\n-2 \r\n#DUMMY\r\n-1e32\r\n#GRID\r\n"
              "-1e32 -1e32 30 \r\n"
              "-1e32 -1e32 -1e32 \r\n"
              "-1e32 -1e32 -1e32 \r\n");
}

TEST(SubsetWindowTest, ZmapGridSubsetWritesItsCornersInFullDigits) {
    ExportSession session;
    session.SelectGrid(Grid(512333.178, 4000000, 25, 25.5), RowColumnValues(4, 4));
    // The window is a single cell, 512333.178..512358.178 by 4000000..4000025.5, so the first and
    // last centres are the same in each direction.
    EXPECT_EQ(
        session.ConvertTo(kZmapGridSubset, "digits.dat", {"512333.178", "512340", "4000000", "4000010"}),
        support::ZmapGridStamp("Depth") +
            support::ZmapGridHeader("Depth", "1, 1, 512345.678, 512345.678, 4000012.75, 4000012.75", "25, 0. , 0.") +
            " 3.00000000E+01\n");
}

// The host sees the raster narrowed as Width, Height, then Extent, and given back as Extent,
// Height, then Width.
TEST(SubsetWindowTest, TheRastersPropertiesArePutInTheirOrder) {
    for (const ExportChoice& subset : {kZmapGridSubset, kZmapXyzSubset, kGxfSubset}) {
        SCOPED_TRACE(subset.name);
        ExportSession session;
        session.SelectGrid(TinyGrid(), TinyValues());
        std::vector<std::string> puts;
        {
            // Lives only for this block, so the calls are gathered into puts before it is
            // destroyed.
            headless::FaultInjector counter;
            ASSERT_EQ(session.ConvertTo(subset, "part.txt", TinyWindowBoxes()), TinyGolden(subset));
            for (const std::string& call : counter.Calls()) {
                if (call.starts_with("IRasterProps.Put")) puts.push_back(call);
            }
        }
        // Comparing the whole list also catches a put that is missing, repeated or extra.
        EXPECT_EQ(puts, (std::vector<std::string>{"IRasterProps.PutWidth", "IRasterProps.PutHeight",
                                                  "IRasterProps.PutExtent", "IRasterProps.PutExtent",
                                                  "IRasterProps.PutHeight", "IRasterProps.PutWidth"}));
    }
}

TEST(SubsetWindowTest, AWholeGridExportAfterASubsetWritesTheWholeRaster) {
    for (const ExportChoice& subset : {kZmapGridSubset, kZmapXyzSubset, kGxfSubset}) {
        SCOPED_TRACE(subset.name);
        const ExportChoice whole = WholeTwin(subset);
        ExportSession session;
        session.SelectGrid(TinyGrid(), TinyValues());
        // Same session and raster for both exports: if the raster stayed narrowed after this one,
        // the whole export below would not match its golden file.
        ASSERT_TRUE(session.ConvertTo(subset, "part.txt", {"1030", "1040", "5030", "5040"}));
        EXPECT_EQ(session.ConvertTo(whole, "whole.txt"), TinyGolden(whole));
    }
}

}  // namespace
}  // namespace exports_test
