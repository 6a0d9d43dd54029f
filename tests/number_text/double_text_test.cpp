/*
 * Checks the text of a double: 15 significant digits, the switch to an exponent, the texts of
 * values that are not finite, and the decimal separator. Tables of examples drive most of it with
 * the separator passed in. The DefaultSeparator fixture changes the process's user locale instead,
 * to test the call that passes none, and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "export/number_text/number_text.h"
#include "platform/runtime/user_locale.h"
#include "tests/support/test_names.h"

namespace tallowmere {
namespace {

struct TextCase {
    double value;
    const char* text;
};

// GoogleTest finds this by its name and uses it to show the case instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.value << " -> " << c.text; }

class DoubleTextCases : public testing::TestWithParam<TextCase> {};

TEST_P(DoubleTextCases, WritesTheRoundedNumber) { EXPECT_EQ(DoubleText(GetParam().value, "."), GetParam().text); }

// The exponent form starts at 1E+15 and below 0.0001, with at least two exponent digits; trailing
// zeros go and -0.0 loses its sign. The ties are exact in binary: 1234567890123.125 has 16 digits
// and goes to the even .12, while .375 goes to .38. Rounding comes before the choice of form, so
// 999999999999999.5 carries to 1E+15 and is written with an exponent.
INSTANTIATE_TEST_SUITE_P(
    Examples, DoubleTextCases,
    testing::Values(TextCase{25, "25"}, TextCase{500012.5, "500012.5"}, TextCase{0.1, "0.1"},
                    TextCase{0.0001, "0.0001"}, TextCase{0.00001, "1E-05"}, TextCase{1E+15, "1E+15"},
                    TextCase{123456789012345.0, "123456789012345"}, TextCase{123456789.123456789, "123456789.123457"},
                    TextCase{-500, "-500"}, TextCase{7, "7"}, TextCase{0.0, "0"}, TextCase{-0.0, "0"},
                    // A single-precision cell of 0.1, widened before it is written.
                    TextCase{static_cast<double>(0.1F), "0.100000001490116"}, TextCase{4000012.75, "4000012.75"},
                    TextCase{100000000000000.0, "100000000000000"}, TextCase{0.00012345, "0.00012345"},
                    TextCase{1.5E-05, "1.5E-05"}, TextCase{-2.5E+20, "-2.5E+20"}, TextCase{1E+100, "1E+100"},
                    TextCase{1.7976931348623157E+308, "1.79769313486232E+308"},
                    TextCase{4.9406564584124654E-324, "4.94065645841247E-324"},
                    // Exactly halfway at the 16th digit: to even, and up into a new power of ten.
                    TextCase{1234567890123.125, "1234567890123.12"}, TextCase{1234567890123.375, "1234567890123.38"},
                    TextCase{999999999999999.5, "1E+15"}, TextCase{99999.99999999999, "100000"}),
    [](const testing::TestParamInfo<TextCase>& tested) { return support::NamePart(tested.param.value); });

// The texts are in capitals, and the sign is kept for infinity but not for NaN.
TEST(NumberTextNonFinite, GivesPrintfsTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(DoubleText(nan, "."), "NAN");
    EXPECT_EQ(DoubleText(-nan, "."), "NAN");
    EXPECT_EQ(DoubleText(infinity, "."), "INF");
    EXPECT_EQ(DoubleText(-infinity, "."), "-INF");
}

struct SeparatorCase {
    double value;
    const char* separator;
    const char* double_text;
};

class GeneralTextSeparator : public testing::TestWithParam<SeparatorCase> {};

// The separator replaces the point only where one would be written, so 25 and 1E+15 stay as they
// are.
TEST_P(GeneralTextSeparator, StandsWhereThePointWould) {
    const SeparatorCase& c = GetParam();
    EXPECT_EQ(DoubleText(c.value, c.separator), c.double_text);
}

// A separator may be several bytes or a whole word. The literal with \xab is split before 25
// because a hex escape would otherwise take in the digits that follow.
INSTANTIATE_TEST_SUITE_P(Separators, GeneralTextSeparator,
                         testing::Values(SeparatorCase{500012.5, ",", "500012,5"},
                                         SeparatorCase{512345.678, ",", "512345,678"},
                                         SeparatorCase{0.0001, ",", "0,0001"}, SeparatorCase{1.5E-05, ",", "1,5E-05"},
                                         SeparatorCase{25, ",", "25"}, SeparatorCase{1E+15, ",", "1E+15"},
                                         SeparatorCase{-0.25, "\xd9\xab",
                                                       "-0\xd9\xab"
                                                       "25"},
                                         SeparatorCase{12345678.5, " dec ", "12345678 dec 5"}),
                         [](const testing::TestParamInfo<SeparatorCase>& tested) {
                             return support::NamePart(tested.param.value);
                         });

class DefaultSeparator : public testing::Test {
protected:
    void SetUp() override {
        // Saved before the change so that TearDown can restore it; a locale left behind would
        // alter later tests in the same process.
        saved_ = platform::CurrentUserLocale();
        // A copy of the current locale, so that only the separator differs.
        platform::UserLocale german = saved_;
        german.decimal_separator = ",";
        platform::SetUserLocale(german);
    }
    void TearDown() override { platform::SetUserLocale(saved_); }

private:
    platform::UserLocale saved_;
};

// The call without a separator must read the current locale, which SetUp has switched to a comma.
TEST_F(DefaultSeparator, IsTheUsersOne) { EXPECT_EQ(DoubleText(0.5), "0,5"); }

// Nothing is put between the texts: " 12", "0.5" and "-1,25" simply run together, and each call
// uses its own separator.
TEST(GeneralTextAppending, KeepsWhatTheLineHolds) {
    std::string line = " 12";
    AppendDoubleText(line, 0.5, ".");
    AppendDoubleText(line, -1.25, ",");
    EXPECT_EQ(line, " 120.5-1,25");
}

}  // namespace
}  // namespace tallowmere
