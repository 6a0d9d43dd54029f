#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "export/number_text/uint128.h"

namespace tallowmere::number_text {

// A number rounded to a count of significant digits: digits * 10^(exponent - count + 1), where
// digits has exactly `count` digits (10^(count-1) <= digits < 10^count) and exponent is the power
// of ten of its first digit.
struct SignificantDigits {
    std::uint64_t digits;
    int exponent;
};

inline constexpr int kMaxSignificantDigits = 15;

// The same rounding through the standard library's exact conversion: several times slower; what
// the fast rounding falls back to when the value lies too close to a tie for it to decide.
SignificantDigits RoundThroughCharconv(double magnitude, int count);

template <std::size_t N>
constexpr std::array<std::uint64_t, N> PowersOf(std::uint64_t base) {
    std::array<std::uint64_t, N> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= base;
    }
    return powers;
}

inline constexpr auto kPowersOfTen64 = PowersOf<kMaxSignificantDigits + 1>(10);
// 5^27 is the largest power of five below 2^63, so a 53-bit mantissa times it fits in 128 bits.
inline constexpr auto kPowersOfFive = PowersOf<28>(5);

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
    if (static_cast<unsigned>(k) >= kPowersOfFive.size()) [[unlikely]] return ScaleApproximately(value, k);
    const int shift = -(value.exponent + k);
    const Uint128 product = Uint128{value.mantissa} * kPowersOfFive[static_cast<std::size_t>(k)];
    // Adding just under one half, and one more when the whole part is odd, rounds to nearest
    // with ties to even, without a branch: which way a digit rounds is as good as random.
    const auto odd = static_cast<std::uint64_t>(product >> shift) & 1;
    const Uint128 just_under_half = (Uint128{1} << (shift - 1)) - 1;
    return {static_cast<std::uint64_t>((product + just_under_half + odd) >> shift), false};
}

// Rounds a positive finite magnitude to `count` significant digits (1 to 15) correctly: the
// digits are those nearest to the exact binary value, and an exact tie goes to the even digits,
// as the C library's printf rounds. Integer arithmetic on the binary value; inline, because it
// is most of the cost of every number text.
[[gnu::always_inline]] inline SignificantDigits RoundToSignificantDigits(double magnitude, int count) {
    const BinaryValue value = Decompose(magnitude);
    // The first digit's power is this or one more.
    int exponent = FloorLog10OfPowerOfTwo(value.top_bit);
    const std::uint64_t limit = kPowersOfTen64[static_cast<std::size_t>(count)];
    ScaledValue scaled = Scale(value, count - 1 - exponent);
    // Rounded above the limit, the value has a digit more: round again one place further left.
    // Rounded to the limit itself, it either was the limit or rounded up to it; both ways the
    // result is the next power of ten.
    if (scaled.rounded > limit) {
        ++exponent;
        scaled = Scale(value, count - 1 - exponent);
    }
    if (scaled.undecided) [[unlikely]] return RoundThroughCharconv(magnitude, count);
    if (scaled.rounded == limit) return {kPowersOfTen64[static_cast<std::size_t>(count - 1)], exponent + 1};
    return {scaled.rounded, exponent};
}

}  // namespace tallowmere::number_text
