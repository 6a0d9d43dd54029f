/*
 * Checks the batch writer of grid cells against the texts that the single-value functions give, in
 * the two forms the tests use: a ZMAP value with a blank before it, and a double with a blank
 * after it. One test goes through a text line that already holds a character, the other writes
 * straight into a buffer and looks at the end pointers handed back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "export/number_text/number_text.h"
#include "tests/support/number_texts.h"

namespace tallowmere {
namespace {

using support::AppendCellTexts;
using support::TextLine;
using support::ZmapValueText;

constexpr CellTextForm kBlankBefore{CellTextForm::Number::ZmapValue, "NULL", CellTextForm::Blank::Before};
constexpr CellTextForm kBlankAfter{CellTextForm::Number::Double, "-1e32", CellTextForm::Blank::After};

// The line starts with a bar, so a batch that overwrote the line or dropped its first blank would
// show up in the comparison.
std::string Texts(const std::vector<double>& values, const CellTextForm& form, double no_data) {
    TextLine line;
    line.Append('|');
    AppendCellTexts(line, values, form, NullTest(no_data));
    return std::string(line.View());
}

// The batch writes each cell as the single text would, its blank on the form's side, and the
// null text for the no-data value and every value that is not a finite number.
TEST(CellTexts, WriteEachCellWithItsBlankAndTheNullTextForNullCells) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<double> values = {-9999.0, 12.5, nan, 0.0, -infinity, 1e300};
    std::string zmap = "|";
    std::string gxf = "|";
    for (const double value : values) {
        // Mirrors the null rule by hand: of the six values, -9999, the NaN and the negative
        // infinity become null texts, while 0.0 and 1e300 stay numbers.
        const bool null = value == -9999.0 || !std::isfinite(value);
        zmap += ' ';
        zmap += null ? "NULL" : ZmapValueText(value, ".");
        gxf += null ? "-1e32" : DoubleText(value, ".");
        gxf += ' ';
    }
    EXPECT_EQ(Texts(values, kBlankBefore, -9999.0), zmap);
    EXPECT_EQ(Texts(values, kBlankAfter, -9999.0), gxf);
    // No cells means no text at all, not even a blank, so just the bar is left.
    EXPECT_EQ(Texts({}, kBlankAfter, -9999.0), "|");
}

TEST(CellTexts, GiveTheEndOfEachText) {
    const std::vector<double> values = {1.0, -9999.0, 0.25, 123456.75};
    std::array<char*, 4> ends{};
    std::string room(CellTextsRoom(values.size()), '\0');
    char* end = WriteCellTexts(room.data(), values, kBlankAfter, NullTest(-9999.0), ends);
    EXPECT_EQ(std::string(room.data(), end), "1 -1e32 0.25 123456.75 ");
    // Each end lies past the blank that follows its text, so cell i runs from ends[i - 1] to
    // ends[i], and the last end equals the returned pointer.
    EXPECT_EQ(std::string(room.data(), ends[0]), "1 ");
    EXPECT_EQ(std::string(ends[0], ends[1]), "-1e32 ");
    EXPECT_EQ(std::string(ends[1], ends[2]), "0.25 ");
    EXPECT_EQ(ends[3], end);
}

}  // namespace
}  // namespace tallowmere
