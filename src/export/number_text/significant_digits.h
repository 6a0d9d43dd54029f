#pragma once

#include <cstdint>

namespace tallowmere::number_text {

// A number rounded to a count of significant digits: digits * 10^(exponent - count + 1), where
// digits has exactly `count` digits (10^(count-1) <= digits < 10^count) and exponent is the power
// of ten of its first digit.
struct SignificantDigits {
    std::uint64_t digits;
    int exponent;
};

inline constexpr int kMaxSignificantDigits = 15;

// Rounds a positive finite magnitude to `count` significant digits (1 to 15) correctly: the
// digits are those nearest to the exact binary value, and an exact tie goes to the even digits,
// as the C library's printf rounds. Integer arithmetic on the binary value, a few nanoseconds.
SignificantDigits RoundToSignificantDigits(double magnitude, int count);

// The same rounding through the standard library's exact conversion: several times slower; what
// the fast rounding falls back to when the value lies too close to a tie for it to decide.
SignificantDigits RoundThroughCharconv(double magnitude, int count);

}  // namespace tallowmere::number_text
