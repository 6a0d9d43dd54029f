// The rounding core at every digit count, against the standard library's exact conversion; the
// texts' own tests cover the counts they use against printf.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "export/number_text/significant_digits.h"
#include "tests/export/number_text/value_samples.h"

namespace tallowmere::number_text {
namespace {

#ifdef TALLOWMERE_FEWER_NUMBER_SAMPLES
// This count is passed to each of the eight generators below, and each value kept is then tried at
// each digit count, so the run time grows with it and with kMaxSignificantDigits.
constexpr std::size_t kSamples = 20000;
#else
constexpr std::size_t kSamples = 50000;
#endif

TEST(RoundThroughCharconv, GivesTheDigitsAndTheExponentOfTheFirstDigit) {
    const SignificantDigits one_digit = RoundThroughCharconv(0.00012345, 1);
    EXPECT_EQ(one_digit.digits, 1U);
    EXPECT_EQ(one_digit.exponent, -4);
    // The value reads 1.79769313486231 followed by 57, so the fifteenth digit rounds up from 1 to
    // 2.
    const SignificantDigits fifteen = RoundThroughCharconv(1.7976931348623157E+308, 15);
    EXPECT_EQ(fifteen.digits, 179769313486232U);
    EXPECT_EQ(fifteen.exponent, 308);
    // 4000012.5 is exact in binary and lies halfway between two seven-digit results; the even one,
    // 4000012, wins over 4000013.
    const SignificantDigits tie = RoundThroughCharconv(4000012.5, 7);
    EXPECT_EQ(tie.digits, 4000012U);
    EXPECT_EQ(tie.exponent, 6);
}

TEST(RoundToSignificantDigits, AgreesWithCharconvAtEveryDigitCount) {
    namespace samples = testing_samples;
    std::vector<double> values;
    for (auto generate : {samples::AnyFiniteBits, samples::WidenedFloats, samples::Integers,
                          samples::Coordinates, samples::HalfwayLooking, samples::ExactTies,
                          samples::DenseFloats, samples::FloatTies}) {
        for (double value : generate(kSamples)) {
            // Zero has no first digit, and infinities and NaN have no digits. The sign is dropped,
            // so both functions are compared on positive values.
            if (value != 0 && std::isfinite(value)) values.push_back(std::fabs(value));
        }
    }
    int failures = 0;
    // Both loops stop at ten failures, so a broken core gives a short list instead of one entry
    // for each sample.
    for (int count = 1; count <= kMaxSignificantDigits && failures < 10; ++count) {
        for (std::size_t i = 0; i < values.size() && failures < 10; ++i) {
            const SignificantDigits fast = RoundToSignificantDigits(values[i], count);
            const SignificantDigits exact = RoundThroughCharconv(values[i], count);
            if (fast.digits != exact.digits || fast.exponent != exact.exponent) {
                char text[40];
                // Hexadecimal floating point shows the double exactly, so a failing value can be
                // pasted back bit for bit.
                std::snprintf(text, sizeof text, "%a", values[i]);
                ADD_FAILURE() << text << " to " << count << " digits: " << fast.digits << "E" << fast.exponent
                              << ", charconv " << exact.digits << "E" << exact.exponent;
                ++failures;
            }
        }
    }
}

}  // namespace
}  // namespace tallowmere::number_text
