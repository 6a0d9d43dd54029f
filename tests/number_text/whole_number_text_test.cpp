/*
 * Checks the two integer texts: the plain decimal, and the one that keeps a position for the sign.
 * Literal cases cover both texts, including the ends of the 32-bit range. Sweeps then compare the
 * plain text with std::to_string, over all 16-bit numbers and over a selection of 32-bit ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "export/number_text/number_text.h"
#include "tests/support/number_texts.h"
#include "tests/support/test_names.h"

namespace tallowmere {
namespace {

using support::SignPositionText;
using support::WholeNumberText;

// The sign position holds a blank for zero and positive numbers and the minus for negative ones,
// so 3 gives " 3" and -3 gives "-3".
struct WholeCase {
    std::int32_t value;
    const char* whole_number_text;
    const char* sign_position_text;
};

class WholeNumberTextCases : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumberTextCases, WriteTheDigits) {
    EXPECT_EQ(WholeNumberText(GetParam().value), GetParam().whole_number_text);
    EXPECT_EQ(SignPositionText(GetParam().value), GetParam().sign_position_text);
}

// The smallest 32-bit number is here because its magnitude, 2147483648, does not fit the signed
// type: a writer that simply negated the value would overflow.
INSTANTIATE_TEST_SUITE_P(
    Examples, WholeNumberTextCases,
    testing::Values(WholeCase{3, "3", " 3"}, WholeCase{-3, "-3", "-3"}, WholeCase{0, "0", " 0"},
                    WholeCase{10, "10", " 10"}, WholeCase{-99, "-99", "-99"}, WholeCase{100, "100", " 100"},
                    WholeCase{1000000000, "1000000000", " 1000000000"},
                    WholeCase{std::numeric_limits<std::int32_t>::max(), "2147483647", " 2147483647"},
                    WholeCase{std::numeric_limits<std::int32_t>::min(), "-2147483648", "-2147483648"}),
    [](const testing::TestParamInfo<WholeCase>& tested) { return support::NamePart(tested.param.whole_number_text); });

TEST(WholeNumberText, OfEverySixteenBitNumberIsItsDecimal) {
    // The counter is an int because a 16-bit one could never exceed 32767, and the loop would not
    // end.
    for (int value = std::numeric_limits<std::int16_t>::min(); value <= std::numeric_limits<std::int16_t>::max();
         ++value) {
        // ASSERT stops at the first mismatch, which keeps a broken writer from reporting tens of
        // thousands of failures.
        ASSERT_EQ(WholeNumberText(static_cast<std::int16_t>(value)), std::to_string(value));
    }
}

TEST(WholeNumberText, OfThirtyTwoBitNumbersAroundEachDigitCountIsItsDecimal) {
    // The power is 64 bits wide so that it can step from 10^9 to 10^10 and end the loop instead of
    // overflowing.
    for (std::int64_t power = 1; power <= std::numeric_limits<std::int32_t>::max(); power *= 10) {
        for (std::int64_t value : {power - 1, power, power + 1, 5 * power, -power + 1, -power, -power - 1}) {
            // Drops 5 * 10^9, the one value too large for 32 bits. The lower end needs no check,
            // as the lowest value is -10^9 - 1.
            if (value > std::numeric_limits<std::int32_t>::max()) continue;
            const auto number = static_cast<std::int32_t>(value);
            EXPECT_EQ(WholeNumberText(number), std::to_string(number));
        }
    }
    // Samples the whole range in 4296 steps. The stride ends in 3, so the last digit runs through
    // all ten values, and the 64-bit counter can pass the maximum without overflow.
    for (std::int64_t value = std::numeric_limits<std::int32_t>::min();
         value <= std::numeric_limits<std::int32_t>::max(); value += 999983) {
        const auto number = static_cast<std::int32_t>(value);
        ASSERT_EQ(WholeNumberText(number), std::to_string(number));
    }
}

TEST(WholeNumberTextAppending, KeepsWhatTheLineHolds) {
    std::string line = "Block ";
    AppendWholeNumberText(line, 7);
    line += " of";
    AppendSignPositionText(line, 12);
    AppendWholeNumberText(line, std::int16_t{-5});
    // The blank before 12 is its sign position, while -5 follows directly because the plain text
    // adds no separator.
    EXPECT_EQ(line, "Block 7 of 12-5");
}

}  // namespace
}  // namespace tallowmere
