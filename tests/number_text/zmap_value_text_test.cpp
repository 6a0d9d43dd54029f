/*
 * Checks the ZMAP value text, an exponent form whose mantissa has nine significant digits for
 * positive values and eight for negative ones, so that the minus sign does not widen the text.
 * Literal cases cover rounding, signs, range limits and non-finite values. Further tests cover the
 * width, the decimal separator, whether given or taken from the user's locale, and appending to a
 * line.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "export/number_text/number_text.h"
#include "platform/runtime/user_locale.h"
#include "tests/support/number_texts.h"
#include "tests/support/test_names.h"

namespace tallowmere {
namespace {

using support::AppendZmapValueText;
using support::ZmapValueText;

struct TextCase {
    double value;
    const char* text;
};

// googletest finds this overload by argument-dependent lookup and uses it to describe a failing
// case, so it has to stay in the namespace of TextCase.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.value << " -> " << c.text; }

class ZmapValueTextCases : public testing::TestWithParam<TextCase> {};

TEST_P(ZmapValueTextCases, WritesTheMantissaAndExponent) {
    EXPECT_EQ(ZmapValueText(GetParam().value, "."), GetParam().text);
}

// Rounding happens at the digit count of the sign: 4000012.75 keeps all nine digits, while
// -4000012.75 has to give up one and becomes -4.0000128E+06. A carry out of the mantissa raises
// the exponent, so 9.9999999999 becomes 1.00000000E+01. Negative zero is written without its sign,
// and therefore with nine digits.
INSTANTIATE_TEST_SUITE_P(
    Examples, ZmapValueTextCases,
    testing::Values(TextCase{1234.5, "1.23450000E+03"}, TextCase{-1234.5, "-1.2345000E+03"},
                    TextCase{0.0, "0.00000000E+00"}, TextCase{-0.0, "0.00000000E+00"}, TextCase{0.5, "5.00000000E-01"},
                    TextCase{9.9999999999, "1.00000000E+01"}, TextCase{-9.9999999999, "-1.0000000E+01"},
                    TextCase{1E+100, "1.00000000E+100"}, TextCase{-1E-100, "-1.0000000E-100"},
                    // A single-precision cell of 0.1, widened before it is written.
                    TextCase{static_cast<double>(0.1F), "1.00000001E-01"},
                    // Coordinates: 9 digits for an easting, one less west of the origin.
                    TextCase{500012.5, "5.00012500E+05"}, TextCase{4000012.75, "4.00001275E+06"},
                    TextCase{-4000012.75, "-4.0000128E+06"},
                    // Exactly halfway: to even.
                    TextCase{-40000012.5, "-4.0000012E+07"}, TextCase{-40000013.5, "-4.0000014E+07"},
                    TextCase{1.7976931348623157E+308, "1.79769313E+308"},
                    TextCase{4.9406564584124654E-324, "4.94065646E-324"}, TextCase{1.0, "1.00000000E+00"}),
    [](const testing::TestParamInfo<TextCase>& tested) { return support::NamePart(tested.param.value); });

// The single text has words for these values; it is the batch of cells that replaces them with a
// null text.
TEST(ZmapValueTextNonFinite, GivesPrintfsTexts) {
    EXPECT_EQ(ZmapValueText(std::numeric_limits<double>::quiet_NaN(), "."), "NAN");
    EXPECT_EQ(ZmapValueText(std::numeric_limits<double>::infinity(), "."), "INF");
    EXPECT_EQ(ZmapValueText(-std::numeric_limits<double>::infinity(), "."), "-INF");
}

// A positive text is one digit, the separator, eight decimals and four characters of exponent, 14
// in all; a negative one trades a decimal for the minus. An exponent of 100 or more in magnitude
// adds one character, for either sign.
TEST(ZmapValueTextWidth, IsFourteenForBothSignsAndFifteenWithThreeExponentDigits) {
    for (double value : {1.0, -1.0, 123.456, -123.456, 1E-99, -1E+99}) {
        EXPECT_EQ(ZmapValueText(value, ".").size(), 14U) << value;
    }
    for (double value : {1E+100, -1E-100, 1E-300}) {
        EXPECT_EQ(ZmapValueText(value, ".").size(), 15U) << value;
    }
}

TEST(ZmapValueTextSeparator, StandsWhereThePointWould) {
    EXPECT_EQ(ZmapValueText(1234.5, ","), "1,23450000E+03");
    EXPECT_EQ(ZmapValueText(-1234.5, ","), "-1,2345000E+03");
    EXPECT_EQ(ZmapValueText(0.0, ","), "0,00000000E+00");
    // The literal is split because a hex escape takes in every hex digit after it: joined, the
    // zeros would become part of the second byte's escape.
    EXPECT_EQ(ZmapValueText(0.5, "\xd9\xab"),
              "5\xd9\xab"
              "00000000E-01");
}

TEST(ZmapValueTextDefaultSeparator, IsTheUsersOne) {
    // A copy of the current locale, kept so that it can be put back after the test has changed it.
    const platform::UserLocale saved = platform::CurrentUserLocale();
    platform::UserLocale german = saved;
    german.decimal_separator = ",";
    platform::SetUserLocale(german);
    // The text is made while the changed locale is set but compared after the old one is back, so
    // later tests in the process don't meet the comma even when the comparison fails.
    const std::string text = ZmapValueText(0.5);
    platform::SetUserLocale(saved);
    EXPECT_EQ(text, "5,00000000E-01");
}

TEST(ZmapValueTextAppending, KeepsWhatTheLineHolds) {
    std::string line = " 1.23450000E+03";
    line += ' ';
    AppendZmapValueText(line, -1234.5, ".");
    EXPECT_EQ(line, " 1.23450000E+03 -1.2345000E+03");
}

}  // namespace
}  // namespace tallowmere
