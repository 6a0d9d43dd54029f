/*
 * Checks which texts a conversion to double accepts under a given decimal separator, and which
 * error number it raises for the others. Tables of text and expected outcome go through two
 * helpers, one for accepted and one for refused text, and both put the text at fault into the
 * failure message. The last test passes no separator, so the conversion takes it from the locale
 * settings that a scoped override has put in force.
 */
#include "platform/runtime/text_to_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/com/com_error.h"
#include "tests/platform/runtime/locale_override.h"
#include "tests/support/raised_error.h"

namespace platform {
namespace {

using runtime_testing::LocaleOverride;
using runtime_testing::WithDecimalSeparator;
using support::RaisedErrorNumber;

struct NumberCase {
    const char* text;
    double value;
};

struct RefusedCase {
    const char* text;
    std::int32_t error;
};

void ExpectNumbers(const char* separator, std::initializer_list<NumberCase> cases) {
    for (const NumberCase& c : cases) {
        // NaN equals nothing, so if the conversion raises before it assigns, the value check below
        // fails too instead of passing on a leftover.
        double value = std::nan("");
        EXPECT_EQ(RaisedErrorNumber([&] { value = TextToDouble(c.text, separator); }), 0) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

void ExpectRefused(const char* separator, std::initializer_list<RefusedCase> cases) {
    for (const RefusedCase& c : cases) {
        EXPECT_EQ(RaisedErrorNumber([&] { TextToDouble(c.text, separator); }), c.error) << '"' << c.text << '"';
    }
}

TEST(TextToDouble, AcceptsNumbersWithAPoint) {
    // Underflow is no error: 1e-400 is below the smallest subnormal double, the last entry, and
    // gives 0. The "-0" entry does not check the sign, since -0.0 == 0.0.
    ExpectNumbers(".", {{"1030", 1030.0},
                        {"-499.99", -499.99},
                        {"1e3", 1000.0},
                        {"1E+3", 1000.0},
                        {"2.5e-2", 0.025},
                        {"+.5", 0.5},
                        {"-.5", -0.5},
                        {"5.", 5.0},
                        {"  12.25  ", 12.25},
                        {"007", 7.0},
                        {"-0", 0.0},
                        {"1e-400", 0.0},
                        {"1e308", 1e308},
                        {"4.9406564584124654e-324", 4.9406564584124654e-324}});
}

TEST(TextToDouble, RefusesWhatIsNoNumber) {
    // The last two are well-formed but exceed the largest double, about 1.8e308, so they overflow
    // rather than mismatch.
    ExpectRefused(".", {{"", kTypeMismatch},
                        {" ", kTypeMismatch},
                        {"1,5", kTypeMismatch},
                        {"1.2.3", kTypeMismatch},
                        {"e5", kTypeMismatch},
                        {"1e", kTypeMismatch},
                        {"1e+", kTypeMismatch},
                        {"0x10", kTypeMismatch},
                        {"1 000", kTypeMismatch},
                        {"abc", kTypeMismatch},
                        {"-", kTypeMismatch},
                        {".", kTypeMismatch},
                        {"+-1", kTypeMismatch},
                        {"inf", kTypeMismatch},
                        {"nan", kTypeMismatch},
                        {"12abc", kTypeMismatch},
                        {"1e400", kOverflow},
                        {"-1e400", kOverflow}});
}

TEST(TextToDouble, CommaSeparatorLocale) {
    ExpectNumbers(",", {{"1,5", 1.5}, {"-499,99", -499.99}, {"1,5e3", 1500.0}, {",25", 0.25}, {"3", 3.0}});
    // The comma replaces the point rather than joining it.
    ExpectRefused(",", {{"1.5", kTypeMismatch}, {"1,2,3", kTypeMismatch}, {"", kTypeMismatch}});
}

TEST(TextToDouble, FollowsTheUserSettingsInForce) {
    {
        // This override ends with the block, before the next one begins.
        const LocaleOverride german(WithDecimalSeparator(","));
        EXPECT_EQ(TextToDouble("1,5"), 1.5);
        EXPECT_EQ(RaisedErrorNumber([] { TextToDouble("1.5"); }), kTypeMismatch);
    }
    const LocaleOverride english(WithDecimalSeparator("."));
    EXPECT_EQ(TextToDouble("1.5"), 1.5);
    EXPECT_EQ(RaisedErrorNumber([] { TextToDouble("1,5"); }), kTypeMismatch);
}

}  // namespace
}  // namespace platform
