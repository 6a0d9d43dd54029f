// The rounding core at every digit count, against the standard library's exact conversion, and
// the digit characters the texts are built from, against printf's; the texts' own tests cover
// the counts they use against printf.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/internal/significant_digits.h"
#include "tests/number_text/value_samples.h"

namespace tallowmere::number_text {
namespace {

#ifdef TALLOWMERE_FEWER_NUMBER_SAMPLES
constexpr std::size_t kSamples = 20000;
#else
constexpr std::size_t kSamples = 50000;
#endif

// The exponent belongs to the first digit, not the last: 0.00012345 to one digit is 1 with
// exponent -4. At fifteen digits, 1.79769313486231|57 rounds up to end in 232. The last case lies
// exactly halfway, 4000012|.5, and goes to the even neighbour 4000012 instead of up.
TEST(RoundThroughCharconv, GivesTheDigitsAndTheExponentOfTheFirstDigit) {
    const SignificantDigits one_digit = RoundThroughCharconv(0.00012345, 1);
    EXPECT_EQ(one_digit.digits, 1U);
    EXPECT_EQ(one_digit.exponent, -4);
    const SignificantDigits fifteen = RoundThroughCharconv(1.7976931348623157E+308, 15);
    EXPECT_EQ(fifteen.digits, 179769313486232U);
    EXPECT_EQ(fifteen.exponent, 308);
    const SignificantDigits tie = RoundThroughCharconv(4000012.5, 7);
    EXPECT_EQ(tie.digits, 4000012U);
    EXPECT_EQ(tie.exponent, 6);
}

TEST(RoundToSignificantDigits, AgreesWithCharconvAtEveryDigitCount) {
    namespace samples = testing_samples;
    // Only positive finite values are compared: zeros are dropped, as they have no first digit to
    // take an exponent from, and signs are removed.
    std::vector<double> values;
    for (auto generate : {samples::AnyFiniteBits, samples::WidenedFloats, samples::Integers, samples::Coordinates,
                          samples::HalfwayLooking, samples::ExactTies, samples::DenseFloats, samples::FloatTies}) {
        for (double value : generate(kSamples)) {
            if (value != 0 && std::isfinite(value)) values.push_back(std::fabs(value));
        }
    }
    // One failure budget serves both loops, so a broken rounding step reports ten values in total,
    // not ten for every digit count.
    int failures = 0;
    for (int count = 1; count <= kMaxSignificantDigits && failures < 10; ++count) {
        for (std::size_t i = 0; i < values.size() && failures < 10; ++i) {
            const SignificantDigits fast = RoundToSignificantDigits(values[i], count);
            const SignificantDigits exact = RoundThroughCharconv(values[i], count);
            if (fast.digits != exact.digits || fast.exponent != exact.exponent) {
                char text[40];
                // The hexadecimal form names the double exactly, so a reported value can be
                // reproduced bit for bit.
                std::snprintf(text, sizeof text, "%a", values[i]);
                ADD_FAILURE() << text << " to " << count << " digits: " << fast.digits << "E" << fast.exponent
                              << ", charconv " << exact.digits << "E" << exact.exponent;
                ++failures;
            }
        }
    }
}

// Values of `count` digits where the digit writer's multiplications lose most: the ends of the
// range, runs of nines and of zeros, every power of ten and one either side, and random values.
std::vector<std::uint64_t> DigitSamples(int count) {
    // The first power of ten with too many digits; every sample stays below it. Smaller numbers
    // are kept as well, since the writer must fill them up with leading zeros.
    const std::uint64_t limit = kPowersOfTen64[static_cast<std::size_t>(count)];
    std::vector<std::uint64_t> values{0, 1, limit - 1, limit / 10, limit / 10 + 1, limit / 2, limit - limit / 10};
    for (int k = 0; k < count; ++k) {
        const std::uint64_t power = kPowersOfTen64[static_cast<std::size_t>(k)];
        // For three digits and k = 1 these are 9, 10, 11, 990 and 989: a carry on either side of a
        // power of ten, and nines at the front.
        for (const std::uint64_t value : {power - 1, power, power + 1, limit - power, limit - power - 1}) {
            if (value < limit) values.push_back(value);
        }
    }
    // Seeding with the digit count gives each count its own sequence, the same on every run, so a
    // failure can be repeated.
    std::mt19937_64 random(static_cast<std::uint64_t>(count));
    std::uniform_int_distribution<std::uint64_t> any(0, limit - 1);
    for (std::size_t i = 0; i < kSamples; ++i) values.push_back(any(random));
    return values;
}

// The first `count` characters and the count without trailing zeros, or a description of what
// differs from printf's digits.
template <int kCount>
std::string DigitCharsMismatch(std::uint64_t value) {
    const DigitChars digits = ToDigitChars<kCount>(value);
    char written[16];
    StoreChars(written, digits.chars);
    char expected[24];
    std::snprintf(expected, sizeof expected, "%0*llu", kCount, static_cast<unsigned long long>(value));
    // Leading zeros count as significant here and only trailing ones are taken off: 1200 in five
    // digits is "01200" with three significant, and zero has none.
    int significant = kCount;
    while (significant > 0 && expected[significant - 1] == '0') --significant;
    if (std::string(written, kCount) == expected && digits.significant == significant) return {};
    return std::to_string(value) + " in " + std::to_string(kCount) + " digits: \"" + std::string(written, kCount) +
           "\", " + std::to_string(digits.significant) + " significant";
}

// The digit count is a template argument of the writer, so the counts are unrolled at compile
// time. The sequence runs from 0 to one below the maximum, hence the + 1 on each element.
template <int... kCounts>
void ExpectDigitCharsAtCounts(std::integer_sequence<int, kCounts...>) {
    int failures = 0;
    // All counts share the failure counter. The counter moves only on a mismatch, and after ten
    // reports the remaining samples are still checked but stay silent.
    auto check = [&failures](int count, std::string (*mismatch)(std::uint64_t)) {
        for (const std::uint64_t value : DigitSamples(count)) {
            const std::string found = mismatch(value);
            if (!found.empty() && failures++ < 10) ADD_FAILURE() << found;
        }
    };
    (check(kCounts + 1, DigitCharsMismatch<kCounts + 1>), ...);
}

TEST(ToDigitChars, WritesEveryDigitAndCountsTheSignificantOnesAtEveryCount) {
    ExpectDigitCharsAtCounts(std::make_integer_sequence<int, kMaxSignificantDigits>{});
}

// The ZMAP texts' split: the first digit and the decimals, with seven and with eight of them.
template <int kDecimals>
void ExpectFirstDigitAndDecimals() {
    int failures = 0;
    for (const std::uint64_t value : DigitSamples(kDecimals + 1)) {
        const auto [first, fraction] = SplitFirstDigit<kDecimals>(value);
        // Eight characters are copied in and the ninth stays zero, which ends the string for the
        // comparison below.
        char written[9] = {};
        const std::uint64_t chars = EightFractionChars(fraction);
        std::memcpy(written, &chars, 8);
        char expected[24];
        std::snprintf(expected, sizeof expected, "%0*llu", kDecimals + 1, static_cast<unsigned long long>(value));
        // The fraction always comes out as eight characters, so with seven decimals the last one
        // must be a zero: 12345678 splits into first digit 1 and "23456780". With eight decimals
        // nothing is added.
        const std::string decimals = std::string(expected + 1) + std::string(8 - kDecimals, '0');
        if ((first != static_cast<std::uint64_t>(expected[0] - '0') || written != decimals) && failures++ < 10) {
            ADD_FAILURE() << value << ": first digit " << first << ", decimals \"" << written << "\"";
        }
    }
}

TEST(SplitFirstDigit, GivesTheFirstDigitAndTheDecimalsAfterIt) {
    ExpectFirstDigitAndDecimals<7>();
    ExpectFirstDigitAndDecimals<8>();
}

}  // namespace
}  // namespace tallowmere::number_text
