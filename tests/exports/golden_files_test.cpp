// The bytes each of the six exports writes for small rasters, compared with texts built by hand.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/user_locale.h"
#include "tests/support/export_session.h"
#include "tests/support/tiny_grid.h"
#include "tests/support/zmap_lines.h"

namespace exports_test {
namespace {

// 4 x 4 cells 25 wide and 20 high from (1000, 5000); the cell of row r (from the top) and column c
// holds 10r + c.
headless::MemoryGrid SubsetGrid() { return GridOf(4, 4, 1000, 5000, 25, 20); }
// Rows and columns count from zero, so a cell's value tells its place: 23 lies in the third row
// from the top and the fourth column. A window shifted by one cell gives other numbers, and a
// transposed one gives the same numbers in another order.
std::vector<double> SubsetValues() { return RowColumnValues(4, 4); }
// Snaps to 1025..1100 x 5000..5060: columns 1 to 3 and rows 1 to 3 of the raster.
const ExtentBoxes kWindowBoxes{"1030", "1090", "5010", "5050"};

// One export run and the bytes it must produce. The test makes a new session for each case, so
// cases don't depend on their order.
struct GoldenCase {
    const char* what;
    ExportChoice choice;
    // Built with columns before rows, then the west and south edges, then cell width and height:
    // GridOf(2, 6, 1000, 5000, 25, 10) is two columns by six rows, reaching from 1000 to 1050 and
    // from 5000 to 5060.
    headless::MemoryGrid grid;
    // Row by row from the top, so its length must be columns times rows. The ZMAP texts go down
    // the columns instead, which is why neighbours here end up on different lines there.
    std::vector<double> values;
    std::string layer_name;
    std::string file_name;
    // Window limits as typed text in the order west, east, south, north. The whole-grid cases
    // leave them empty.
    ExtentBoxes boxes;
    std::string expected;
};

// The expected texts place coordinates at cell centres. For a 25 x 10 grid of two columns and six
// rows from (1000, 5000), the eastings run from 1012.5 to 1037.5 and the northings from 5005 to
// 5055. A cell of -9999 is written as 0.10000000E+31 in the ZMAP formats and as -1e32 in GXF.
std::vector<GoldenCase> GoldenCases() {
    // The GXF texts start at the north-west cell, so YORIGIN is the centre of the top row: two
    // rows of 12.5 from 5000 give 5000 + 25 - 6.25 = 5018.75. Each point carries a trailing blank,
    // so eleven points of five characters fill 66 characters and fourteen of four fill 70; one
    // point more would give 72 or 75. A new raster row starts a new line even when the line before
    // it is short.
    return {
        {"ZMAP grid: five nodes a line, a column's rest on a line of its own; null, negative, zero, 1E+100",
         kZmapGrid,
         GridOf(2, 6, 1000, 5000, 25, 10),
         {1234.5, -1234.5, 0, 0.5, -0.5, -9999, 7, 12.25, 100, -3, 0.001, 1e100},
         "Depth",
         "written.dat",
         {},
         support::ZmapGridStamp("Depth") +
             support::ZmapGridHeader("Depth", "6, 2, 1012.5, 1037.5, 5005, 5055", "25, 0. , 0.") +
             " 1.23450000E+03 0.00000000E+00 -5.0000000E-01 7.00000000E+00 1.00000000E+02\n"
             " 1.00000000E-03\n"
             " -1.2345000E+03 5.00000000E-01 0.10000000E+31 1.22500000E+01 -3.0000000E+00\n"
             " 1.00000000E+100\n"},
        {"ZMAP XYZ: column by column from the north-west cell, negative eastings, a layer name with a comma",
         kZmapXyz,
         GridOf(3, 2, -50, 5000, 25, 40),
         {1, 2, 3, -4, -9999, 0},
         "Top, Reservoir A",
         "points.dat",
         {},
         support::ZmapXyzStamp("Top, Reservoir A") + support::ZmapXyzHeader("Top  Reservoir A") +
             "-3.7500000E+01 5.06000000E+03 1.00000000E+00\n"
             "-3.7500000E+01 5.02000000E+03 -4.0000000E+00\n"
             "-1.2500000E+01 5.06000000E+03 2.00000000E+00\n"
             "-1.2500000E+01 5.02000000E+03 0.10000000E+31\n"
             "1.25000000E+01 5.06000000E+03 3.00000000E+00\n"
             "1.25000000E+01 5.02000000E+03 0.00000000E+00\n"},
        {"GXF: rows of 25 five-character points cut 11, 11, 3; of 25 four-character points cut 14, 11",
         kGxf,
         GridOf(25, 2, -500, 5000, 25, 12.5),
         {12.25, 12.25, 12.25, -9999, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25,
          12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, 12.25, -1.5,
          -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,
          -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5,  -1.5},
         "Depth",
         "grid.gxf",
         {},
         "#TITLE\r\n"
         "Depth\r\n"
         "#POINTS\r\n"
         "25\r\n"
         "#ROWS\r\n"
         "2\r\n"
         "#PTSEPARATION\r\n"
         "25\r\n"
         "#RWSEPARATION\r\n"
         "12.5\r\n"
         "#XORIGIN\r\n"
         "-487.5\r\n"
         "#YORIGIN\r\n"
         "5018.75\r\n"
         "#SENSE\r\n"
         "-2 \r\n"
         "#DUMMY\r\n"
         "-1e32\r\n"
         "#GRID\r\n"
         "12.25 12.25 12.25 -1e32 12.25 12.25 12.25 12.25 12.25 12.25 12.25 \r\n"
         "12.25 12.25 12.25 12.25 12.25 12.25 12.25 12.25 12.25 12.25 12.25 \r\n"
         "12.25 12.25 12.25 \r\n"
         "-1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 \r\n"
         "-1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 -1.5 \r\n"},
        {"ZMAP grid subset of the window 1025..1100 x 5000..5060", kZmapGridSubset, SubsetGrid(), SubsetValues(),
         "Depth", "subset.dat", kWindowBoxes,
         support::ZmapGridStamp("Depth") +
             support::ZmapGridHeader("Depth", "3, 3, 1037.5, 1087.5, 5010, 5050", "25, 0. , 0.") +
             " 1.10000000E+01 2.10000000E+01 3.10000000E+01\n"
             " 1.20000000E+01 2.20000000E+01 3.20000000E+01\n"
             " 1.30000000E+01 2.30000000E+01 3.30000000E+01\n"},
        {"ZMAP XYZ subset of the window 1025..1100 x 5000..5060", kZmapXyzSubset, SubsetGrid(), SubsetValues(), "Depth",
         "subset.dat", kWindowBoxes,
         support::ZmapXyzStamp("Depth") + support::ZmapXyzHeader("Depth") +
             "1.03750000E+03 5.05000000E+03 1.10000000E+01\n"
             "1.03750000E+03 5.03000000E+03 2.10000000E+01\n"
             "1.03750000E+03 5.01000000E+03 3.10000000E+01\n"
             "1.06250000E+03 5.05000000E+03 1.20000000E+01\n"
             "1.06250000E+03 5.03000000E+03 2.20000000E+01\n"
             "1.06250000E+03 5.01000000E+03 3.20000000E+01\n"
             "1.08750000E+03 5.05000000E+03 1.30000000E+01\n"
             "1.08750000E+03 5.03000000E+03 2.30000000E+01\n"
             "1.08750000E+03 5.01000000E+03 3.30000000E+01\n"},
        {"GXF subset of the window 1025..1100 x 5000..5060", kGxfSubset, SubsetGrid(), SubsetValues(), "Depth",
         "subset.gxf", kWindowBoxes,
         "#TITLE\r\n"
         "Depth\r\n"
         "#POINTS\r\n"
         "3\r\n"
         "#ROWS\r\n"
         "3\r\n"
         "#PTSEPARATION\r\n"
         "25\r\n"
         "#RWSEPARATION\r\n"
         "20\r\n"
         "#XORIGIN\r\n"
         "1037.5\r\n"
         "#YORIGIN\r\n"
         "5050\r\n"
         "#SENSE\r\n"
         "-2 \r\n"
         "#DUMMY\r\n"
         "-1e32\r\n"
         "#GRID\r\n"
         "11 12 13 \r\n"
         "21 22 23 \r\n"
         "31 32 33 \r\n"},
        {"GXF of cells of 0.0025 and 0.002 from (1000, 5000): the separations are the cells' own, not extent / size",
         kGxf,
         GridOf(4, 1, 1000, 5000, 0.0025, 0.002),
         {1, 2, 3, 4},
         "Fine",
         "fine.gxf",
         {},
         "#TITLE\r\nFine\r\n#POINTS\r\n4\r\n#ROWS\r\n1\r\n#PTSEPARATION\r\n0.0025\r\n#RWSEPARATION\r\n0.002\r\n"
         "#XORIGIN\r\n1000.00125\r\n#YORIGIN\r\n5000.001\r\n#SENSE\r\n-2 \r\n#DUMMY\r\n-1e32\r\n#GRID\r\n"
         "1 2 3 4 \r\n"},
        {"GXF of a layer with an empty name: an empty second line",
         kGxf,
         GridOf(1, 1, 0, 0, 1, 1),
         {0},
         "",
         "empty.gxf",
         {},
         "#TITLE\r\n"
         "\r\n"
         "#POINTS\r\n"
         "1\r\n"
         "#ROWS\r\n"
         "1\r\n"
         "#PTSEPARATION\r\n"
         "1\r\n"
         "#RWSEPARATION\r\n"
         "1\r\n"
         "#XORIGIN\r\n"
         "0.5\r\n"
         "#YORIGIN\r\n"
         "0.5\r\n"
         "#SENSE\r\n"
         "-2 \r\n"
         "#DUMMY\r\n"
         "-1e32\r\n"
         "#GRID\r\n"
         "0 \r\n"},
    };
}

TEST(GoldenFilesTest, EachExportWritesTheBytesOfItsFormat) {
    // The returned vector lives until the loop ends, so binding each case by reference is valid
    // and copies no grid or text.
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.what);
        // A new session for each case starts with no boxes recorded, which the check for an empty
        // message list relies on.
        ExportSession session;
        // The raster is kept from before the run so that its grid can be checked once the export
        // is over.
        const auto raster = session.SelectGrid(c.grid, c.values, c.layer_name);
        // The result is an optional text, so a run that leaves no file compares unequal to the
        // expected bytes and fails here without being dereferenced.
        EXPECT_EQ(session.ConvertTo(c.choice, c.file_name, c.boxes), c.expected);
        EXPECT_TRUE(session.MessageTexts().empty());
        EXPECT_TRUE(HasOwnGrid(raster));
    }
}

TEST(GoldenFilesTest, TheTinyRasterAndItsEastTwoColumns) {
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        ExportSession session;
        // Without a name argument the layer is called "Depth", the word that
        // LayerNamesStayWithinTheirLines looks for in the same golden texts.
        session.SelectGrid(TinyGrid(), TinyValues());
        // The window boxes go to the whole-grid exports as well as to the subsets; TinyGolden
        // picks the text that belongs to the choice.
        EXPECT_EQ(session.ConvertTo(choice, "tiny.txt", TinyWindowBoxes()), TinyGolden(choice));
    }
}

// A layer name never breaks a line: its control characters are blanks wherever it is written, and
// in the "@" header lines of the ZMAP formats, whose fields commas separate, so are its commas.
TEST(GoldenFilesTest, LayerNamesStayWithinTheirLines) {
    const struct {
        const char* what;
        std::string name;
        std::string in_stamp;   // the "!" lines and the GXF title
        std::string in_header;  // the ZMAP "@" lines
    } cases[] = {
        {"a comma and a line break", "dem,v2\nbis", "dem,v2 bis", "dem v2 bis"},
        {"a tab, a carriage return, a delete and a trailing comma",
         "\tTop\r\x7f"
         "A,",
         " Top  A,", " Top  A "},
        {"a line break alone", "\n", " ", " "},
        {"letters beyond ASCII stay", "Tiefe \u00fcber NN",
         "Tiefe \xFC"
         "ber NN",
         "Tiefe \xFC"
         "ber NN"},
    };
    // Each name goes through all six exports, and the expected text is derived from the golden
    // text of the tiny raster by swapping the name alone. A difference elsewhere in the file
    // therefore fails too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const ExportChoice& choice : kAllExports) {
            SCOPED_TRACE(choice.name);
            ExportSession session;
            session.SelectGrid(TinyGrid(), TinyValues(), c.name);
            std::string expected = TinyGolden(choice);
            // Looks for the name behind "@", which the GXF texts don't have, so for them this step
            // is passed over. It comes before the swap of the name in the stamp: that swap can
            // change the length of the text above the header and would make an offset found
            // earlier point elsewhere.
            if (const std::size_t header = expected.find("@Depth "); header != std::string::npos) {
                // Skips the "@" and replaces the five letters of "Depth", leaving the blank that
                // follows in place.
                expected.replace(header + 1, 5, c.in_header);
            }
            // The first "Depth" left is the one in the stamp or the GXF title. It has to be there:
            // replace throws std::out_of_range when find gives npos.
            expected.replace(expected.find("Depth"), 5, c.in_stamp);
            EXPECT_EQ(session.ConvertTo(choice, "named.txt", TinyWindowBoxes()), expected);
        }
    }
}

// Under settings with a decimal comma and French month names the files keep their points; the
// boxes are read with the comma, and the month of the stamp follows the settings.
TEST(GoldenFilesTest, FilesKeepTheirPointsUnderACommaLocale) {
    const ExtentBoxes comma_boxes{"1030,5", "1070", "5000", "5030,25"};  // the window of TinyWindowBoxes
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        // The session has to exist before the locale is changed, because its host restores the
        // settings when it ends. Each pass therefore sets the French locale again.
        ExportSession session;
        platform::UserLocale french;
        french.decimal_separator = ",";
        // Months count from zero, so index 1 is February, the month of the stamp's date.
        french.month_abbreviations[1] = "f\u00e9vr.";
        platform::SetUserLocale(french);  // the host puts its own settings back when it goes
        session.SelectGrid(TinyGrid(), TinyValues());
        std::string expected = TinyGolden(choice);
        // A golden text without this date is compared as it stands; where the date occurs, the
        // month name alone changes.
        if (const std::size_t month = expected.find("Feb 22 2005"); month != std::string::npos) {
            // Three letters give way to five bytes, with the accented letter as the single byte
            // E9. The day and year after them stay as they are.
            expected.replace(month, 3, "f\xE9vr.");
        }
        EXPECT_EQ(session.ConvertTo(choice, "comma.txt", comma_boxes), expected);
        EXPECT_TRUE(session.MessageTexts().empty());
    }
}

TEST(GoldenFilesTest, ZmapGridHeaderOfA200By100GridPutsRowsFirstAndCellCentres) {
    ExportSession session;
    // Parentheses make this 20000 zeros, one for each cell; braces would make a vector of the two
    // numbers.
    session.SelectGrid(GridOf(200, 100, 500000, 4000000, 10, 10), std::vector<double>(200 * 100, 0.0));
    const std::optional<std::string> file = session.ConvertTo(kZmapGrid, "big.dat");
    // Stops here when no file was written, since the text is dereferenced below.
    ASSERT_TRUE(file);
    // The row count 100 stands before the column count 200. The last centres lie half a cell
    // inside the far edges: 500000 + 200 * 10 - 5 = 501995 and 4000000 + 100 * 10 - 5 = 4000995.
    const std::string header =
        support::ZmapGridStamp("Depth") +
        support::ZmapGridHeader("Depth", "100, 200, 500005, 501995, 4000005, 4000995", "10, 0. , 0.");
    const std::string column_line = " 0.00000000E+00 0.00000000E+00 0.00000000E+00 0.00000000E+00 0.00000000E+00\n";
    std::string expected = header;
    // A column of 100 nodes fills exactly 20 lines of five, so no short line ends it, and 200
    // columns give 4000 equal lines.
    for (int line = 0; line < 200 * 20; ++line) expected += column_line;
    EXPECT_EQ(*file, expected);
}

// A single cell's text in each whole-grid format, with the pixel type and no-data value given.
struct CellCase {
    const char* what;
    platform::PixelType type;
    // Given as a double whatever the pixel type. A Float cell then holds the nearest
    // single-precision number, which is why 0.1 is expected as 1.00000001E-01 in ZMAP and with 15
    // significant digits in GXF.
    double value;
    // Without a value the band has no no-data value, and a cell is then null only if it is NaN or
    // infinite.
    std::optional<double> no_data;
    // A minus sign takes the place of one decimal, so 1234.5 and -1234.5 both fill 14 characters.
    // An exponent of three digits makes the text one character longer.
    const char* zmap;  // the ZMAP node or value text
    const char* gxf;   // the GXF point text
};

const CellCase kCellCases[] = {
    {"positive double", platform::PixelType::Double, 1234.5, -9999, "1.23450000E+03", "1234.5"},
    {"negative double: seven decimals", platform::PixelType::Double, -1234.5, -9999, "-1.2345000E+03", "-1234.5"},
    {"zero", platform::PixelType::Double, 0, -9999, "0.00000000E+00", "0"},
    {"negative zero", platform::PixelType::Double, -0.0, -9999, "0.00000000E+00", "0"},
    {"zero when zero is the no-data value", platform::PixelType::Double, 0, 0, "0.10000000E+31", "-1e32"},
    {"the no-data value", platform::PixelType::Double, -9999, -9999, "0.10000000E+31", "-1e32"},
    {"single-precision 0.1 widened", platform::PixelType::Float, 0.1, -9999, "1.00000001E-01", "0.100000001490116"},
    {"a three-digit exponent", platform::PixelType::Double, 1e100, -9999, "1.00000000E+100", "1E+100"},
    {"a negative long", platform::PixelType::Long, -7, -9999, "-7.0000000E+00", "-7"},
    {"a byte of a band without no-data value", platform::PixelType::UChar, 255, std::nullopt, "2.55000000E+02", "255"},
    {"NaN is null", platform::PixelType::Double, std::numeric_limits<double>::quiet_NaN(), -9999, "0.10000000E+31",
     "-1e32"},
    {"NaN matches a no-data value of NaN", platform::PixelType::Double, std::numeric_limits<double>::quiet_NaN(),
     std::numeric_limits<double>::quiet_NaN(), "0.10000000E+31", "-1e32"},
    {"NaN of a band without no-data value", platform::PixelType::Double, std::numeric_limits<double>::quiet_NaN(),
     std::nullopt, "0.10000000E+31", "-1e32"},
    {"infinity is null", platform::PixelType::Double, std::numeric_limits<double>::infinity(), -9999, "0.10000000E+31",
     "-1e32"},
    {"minus infinity is null", platform::PixelType::Float, -std::numeric_limits<double>::infinity(), -9999,
     "0.10000000E+31", "-1e32"},
};

TEST(GoldenFilesTest, OneCellInEachFormat) {
    // The headers don't depend on the cell's value, so they are built once for all the cases.
    // Their centres of 0.5 are those of a single 1 x 1 cell with its corner at (0, 0).
    const std::string zmap_grid_header =
        support::ZmapGridStamp("Cell") + support::ZmapGridHeader("Cell", "1, 1, 0.5, 0.5, 0.5, 0.5", "1, 0. , 0.");
    const std::string zmap_xyz_header = support::ZmapXyzStamp("Cell") + support::ZmapXyzHeader("Cell");
    const std::string gxf_header =
        "#TITLE\r\nCell\r\n#POINTS\r\n1\r\n#ROWS\r\n1\r\n#PTSEPARATION\r\n1\r\n#RWSEPARATION\r\n1\r\n"
        "#XORIGIN\r\n0.5\r\n#YORIGIN\r\n0.5\r\n#SENSE\r\n-2 \r\n#DUMMY\r\n-1e32\r\n#GRID\r\n";
    for (const CellCase& c : kCellCases) {
        SCOPED_TRACE(c.what);
        // The default grid is that single cell; the case changes just its pixel type and no-data
        // value.
        headless::MemoryGrid grid;
        grid.pixel_type = c.type;
        grid.no_data = c.no_data;
        // One session serves all three exports of a case, so the message check after them covers
        // the three runs together.
        ExportSession session;
        session.SelectGrid(grid, {c.value}, "Cell");
        // A ZMAP grid node has a blank before it, while a GXF point has one after it.
        EXPECT_EQ(session.ConvertTo(kZmapGrid, "cell.dat"), zmap_grid_header + " " + c.zmap + "\n");
        EXPECT_EQ(session.ConvertTo(kZmapXyz, "cell.xyz"),
                  zmap_xyz_header + "5.00000000E-01 5.00000000E-01 " + c.zmap + "\n");
        EXPECT_EQ(session.ConvertTo(kGxf, "cell.gxf"), gxf_header + c.gxf + " \r\n");
        EXPECT_TRUE(session.MessageTexts().empty());
    }
}

// A 64-bit integer cell is null only when it is exactly the no-data value: 9007199254740992 beside
// a no-data value of 9007199254740993 (the same double) is written as a number, whatever the
// format. The file must be that of a double raster of the same numbers with an ordinary no-data
// value.
TEST(GoldenFilesTest, SixtyFourBitCellsAreNullOnlyWhenExactlyTheNoDataValue) {
    struct WholeCase {
        const char* what;
        platform::PixelType type;
        // The cells as raw bytes, because a double can't carry them: above 2^53 = 9007199254740992
        // it skips the odd numbers, so 9007199254740993 would turn into its neighbour.
        std::vector<std::byte> cells;
        // A plain function pointer, which a lambda without captures converts to. It lets each case
        // pass its no-data value as its own 64-bit type, signed or unsigned.
        void (*exact_no_data)(headless::MemoryRasterSource&);
        std::vector<double> as_doubles;  // the cells again, -9999 standing for null
    };
    // Lays the cells end to end in the machine's own byte order. The braced list needs one common
    // type, so mixing signed and unsigned cells doesn't compile.
    const auto bytes_of = [](auto... cells) {
        std::vector<std::byte> bytes;
        for (const auto cell : {cells...}) {
            const auto* from = reinterpret_cast<const std::byte*>(&cell);
            bytes.insert(bytes.end(), from, from + sizeof cell);
        }
        return bytes;
    };
    // In the unsigned case the first cell is 2^64 - 2 and the no-data value 2^64 - 1. Both round
    // to the double 2^64, so a comparison made in doubles would wrongly take the first cell for
    // null.
    const WholeCase cases[] = {
        {"Int64",
         platform::PixelType::Int64,
         bytes_of(std::int64_t{9007199254740992}, std::int64_t{9007199254740993}, std::int64_t{-3}),
         [](headless::MemoryRasterSource& source) { source.SetNoDataExactly(std::int64_t{9007199254740993}); },
         {9007199254740992.0, -9999, -3}},
        {"UInt64",
         platform::PixelType::UInt64,
         bytes_of(std::uint64_t{18446744073709551614u}, std::uint64_t{18446744073709551615u}, std::uint64_t{7}),
         [](headless::MemoryRasterSource& source) { source.SetNoDataExactly(std::uint64_t{18446744073709551615u}); },
         {18446744073709551616.0, -9999, 7}},
    };
    for (const WholeCase& c : cases) {
        for (const ExportChoice& choice : {kZmapGrid, kZmapXyz, kGxf}) {
            SCOPED_TRACE(std::string(c.what) + ", " + choice.name);
            headless::MemoryGrid grid = GridOf(3, 1);
            std::optional<std::string> expected;
            {
                // One host at a time: the doubles' goes before the 64-bit cells' comes.
                ExportSession doubles;
                doubles.SelectGrid(grid, c.as_doubles, "Whole");
                expected = doubles.ConvertTo(choice, "doubles.dat");
            }
            // Two missing files would compare equal below, so the reference text has to exist
            // first.
            ASSERT_TRUE(expected.has_value());

            grid.pixel_type = c.type;
            // The optional double can't hold the exact value, so it is cleared and the value is
            // set on the source instead. Type and no-data value are settled before the source is
            // made from the grid.
            grid.no_data.reset();
            auto source = std::make_shared<headless::MemoryRasterSource>(grid, c.cells);
            c.exact_no_data(*source);
            ExportSession whole;
            // The layer is added through the host because this source is already built from bytes,
            // while SelectGrid takes doubles.
            whole.Host().SelectRasterLayer("Whole", source);
            EXPECT_EQ(whole.ConvertTo(choice, "whole.dat"), expected);
            EXPECT_TRUE(whole.MessageTexts().empty());
        }
    }
}

}  // namespace
}  // namespace exports_test
