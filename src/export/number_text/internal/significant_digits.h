#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/internal/powers_of_ten.h"

namespace tallowmere::number_text {

// A number rounded to a count of significant digits: digits * 10^(exponent - count + 1), where
// digits has exactly `count` digits (10^(count-1) <= digits < 10^count) and exponent is the power
// of ten of its first digit.
struct SignificantDigits {
    std::uint64_t digits;
    int exponent;
};

// The same rounding through the standard library's exact conversion: several times slower; what
// the fast rounding falls back to when the value lies too close to a tie for it to decide.
SignificantDigits RoundThroughCharconv(double magnitude, int count);

// A finite positive double as mantissa * 2^exponent, with 2^top_bit <= value < 2^(top_bit+1).
struct BinaryValue {
    std::uint64_t mantissa;
    int exponent;
    int top_bit;
};

inline BinaryValue Decompose(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased_exponent = static_cast<int>(bits >> 52);
    if (biased_exponent == 0) [[unlikely]] {
        return {fraction, -1074, -1074 + 63 - std::countl_zero(fraction)};
    }
    return {fraction | (std::uint64_t{1} << 52), biased_exponent - 1075, biased_exponent - 1023};
}

// floor(e * log10(2)), exact for |e| below 2620.
constexpr int FloorLog10OfPowerOfTwo(int e) { return (e * 315653) >> 20; }

// A scaled value rounded to the nearest whole number, ties to even.
struct ScaledValue {
    std::uint64_t rounded;
    bool undecided;  // too close to a tie for the approximation to tell
};

// value * 10^k through a 128-bit approximation of the power, for any k of the power table; out
// of line, as the values that need it are rare in data.
ScaledValue ScaleApproximately(BinaryValue value, int k);

// value * 10^k, exactly where value * 5^k fits in 128 bits, which covers about 1e-13 to 1e15 at
// 15 digits, the values data mostly holds. The power of two is then a right shift by 1 to 115
// bits: the scaled value, from 1 to below 2 * 10^15, is mantissa * 5^k (below 2^116) / 2^shift,
// and with no shift it would be at least a normal mantissa, 2^52 > 2 * 10^15.
[[gnu::always_inline]] inline ScaledValue Scale(BinaryValue value, int k) {
    if (static_cast<unsigned>(k) >= kPowersOfFive.size()) [[unlikely]]
        return ScaleApproximately(value, k);
    const int shift = -(value.exponent + k);
    const Uint128 product = Uint128{value.mantissa} * kPowersOfFive[static_cast<std::size_t>(k)];
    // Adding just under one half, and one more when the whole part is odd, rounds to nearest
    // with ties to even.
    const auto odd = static_cast<std::uint64_t>(product >> shift) & 1;
    const Uint128 just_under_half = (Uint128{1} << (shift - 1)) - 1;
    return {static_cast<std::uint64_t>((product + just_under_half + odd) >> shift), false};
}

// For each biased binary exponent, the bits of the nearest double of the power of ten above
// FloorLog10OfPowerOfTwo of its top bit, where that power lies from 10^-22 to 10^22, and all ones
// elsewhere (subnormals among them). Positive doubles order as their bits do, so one integer
// compare with the entry tells whether a magnitude's first digit stands one place higher.
inline constexpr auto kNextPowerOfTenBits = [] {
    std::array<std::uint64_t, 2048> bits{};
    for (int biased = 0; biased < 2048; ++biased) {
        const auto index = static_cast<unsigned>(FloorLog10OfPowerOfTwo(biased - 1023) + 1 - kLowestDoublePower);
        const bool listed = biased != 0 && biased != 2047 && index < kPowersOfTenDouble.size();
        bits[static_cast<std::size_t>(biased)] =
            listed ? std::bit_cast<std::uint64_t>(kPowersOfTenDouble[index]) : ~std::uint64_t{0};
    }
    return bits;
}();

// The power of ten of magnitude's first digit: exact from 10^-23 to 10^21 (a compare with the
// nearest double of the next power, which only a double equal to a power rounded down could
// mislead, and that one rounds to the power at 15 digits anyway), elsewhere this or one less.
[[gnu::always_inline]] inline int DecimalExponent(double magnitude, int top_bit) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int estimate = FloorLog10OfPowerOfTwo(top_bit);
    return estimate + (bits >= kNextPowerOfTenBits[bits >> 52] ? 1 : 0);
}

// For each k, the largest odd significand s with s * 5^k below 2^64.
inline constexpr auto kShortSignificandLimits = [] {
    std::array<std::uint64_t, kPowersOfFive.size()> limits{};
    for (std::size_t k = 0; k < limits.size(); ++k) limits[k] = ~std::uint64_t{0} / kPowersOfFive[k];
    return limits;
}();

// Whether value * 10^k can be scaled by ScaleShort: the value's significant bits are few enough that their
// product with 5^k fits in 64 bits. Widened floats, whose significand has at most 24 bits, are
// for k up to 17; so are coordinates ending in halves and quarters.
struct ShortValue {
    std::uint64_t significand;  // odd
    int exponent;               // of two
};

[[gnu::always_inline]] inline bool IsShort(BinaryValue value, int k, ShortValue& short_value) {
    const int zeros = std::countr_zero(value.mantissa);
    short_value = {value.mantissa >> zeros, value.exponent + zeros};
    const auto index = static_cast<unsigned>(k);
    return index < kShortSignificandLimits.size() && short_value.significand <= kShortSignificandLimits[index];
}

// value * 10^k rounded to nearest, ties to even, for a short value: one 64-bit multiplication
// and shifts, exact, so that the remainder of the shift tells a tie from a near-tie. The exponent
// that k was chosen by is exact or one low for a short value (only a power of ten rounded down,
// which has all 53 bits, could make it one high), so the scaled value lies from 1 to below 10^16:
// a left shift keeps every bit and a right shift is below 64 bits.
[[gnu::always_inline]] inline std::uint64_t ScaleShort(ShortValue value, int k) {
    const std::uint64_t product = value.significand * kPowersOfFive[static_cast<std::size_t>(k)];
    const int binary = value.exponent + k;
    if (binary >= 0) return product << binary;
    const int right = -binary;
    const std::uint64_t whole = product >> right;
    const std::uint64_t remainder = product - (whole << right);
    // Above one half, or exactly one half with an odd whole part.
    const std::uint64_t doubled = 2 * remainder + (whole & 1);
    return whole + (doubled > (std::uint64_t{1} << right) ? 1 : 0);
}

// The rounding of RoundToSignificantDigits for values ScaleShort cannot take, given the power
// of ten of the value's first digit or one less.
[[gnu::always_inline]] inline SignificantDigits RoundLongToSignificantDigits(double magnitude, BinaryValue value,
                                                                             int exponent, int count) {
    const std::uint64_t limit = kPowersOfTen64[static_cast<std::size_t>(count)];
    ScaledValue scaled = Scale(value, count - 1 - exponent);
    // Rounded above the limit, the value has a digit more: round again one place further left.
    // Rounded to the limit itself, it either was the limit or rounded up to it; both ways the
    // result is the next power of ten.
    if (scaled.rounded > limit) {
        ++exponent;
        scaled = Scale(value, count - 1 - exponent);
    }
    if (scaled.undecided) [[unlikely]]
        return RoundThroughCharconv(magnitude, count);
    if (scaled.rounded == limit) return {kPowersOfTen64[static_cast<std::size_t>(count - 1)], exponent + 1};
    return {scaled.rounded, exponent};
}

// The rounding of a short value: false, and `rounded` untouched, where the value is not short or
// the exponent was misjudged.
[[gnu::always_inline]] inline bool TryRoundShort(BinaryValue value, int exponent, int count,
                                                 SignificantDigits& rounded) {
    const std::uint64_t limit = kPowersOfTen64[static_cast<std::size_t>(count)];
    const std::uint64_t lowest = kPowersOfTen64[static_cast<std::size_t>(count - 1)];
    ShortValue short_value{};
    if (!IsShort(value, count - 1 - exponent, short_value)) return false;
    const std::uint64_t scaled = ScaleShort(short_value, count - 1 - exponent);
    // A value rounded up to the limit is the next power of ten; one beyond it, or below the
    // lowest, had its exponent misjudged, which the long path sets right.
    if (scaled - lowest > limit - lowest) [[unlikely]]
        return false;
    rounded = scaled == limit ? SignificantDigits{lowest, exponent + 1} : SignificantDigits{scaled, exponent};
    return true;
}

// Rounds a positive finite magnitude to `count` significant digits (1 to 15) correctly: the
// digits are those nearest to the exact binary value, and an exact tie goes to the even digits,
// as the C library's printf rounds.
[[gnu::always_inline]] inline SignificantDigits RoundToSignificantDigits(double magnitude, int count) {
    const BinaryValue value = Decompose(magnitude);
    const int exponent = DecimalExponent(magnitude, value.top_bit);
    SignificantDigits rounded{0, 0};
    if (TryRoundShort(value, exponent, count, rounded)) [[likely]]
        return rounded;
    return RoundLongToSignificantDigits(magnitude, value, exponent, count);
}

}  // namespace tallowmere::number_text
