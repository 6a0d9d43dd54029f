#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tallowmere::number_text {

// The most significant digits a number text rounds to.
inline constexpr int kMaxSignificantDigits = 15;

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

// 10^0 to 10^15 exactly: the bounds of digit counts, and the divisors that take digits apart.
inline constexpr auto kPowersOfTen64 = PowersOf<kMaxSignificantDigits + 1>(10);
// 5^27 is the largest power of five below 2^63, so a 53-bit mantissa times it fits in 128 bits.
inline constexpr auto kPowersOfFive = PowersOf<28>(5);

// The powers of ten 10^-22 to 10^22 as doubles, each the nearest double to the power: exact
// from 10^0 on, and one correctly rounded division below.
inline constexpr int kLowestDoublePower = -22;
inline constexpr auto kPowersOfTenDouble = [] {
    std::array<double, 45> powers{};
    double power = 1;
    for (int n = 0; n <= 22; ++n) {
        powers[static_cast<std::size_t>(n - kLowestDoublePower)] = power;
        if (n > 0) powers[static_cast<std::size_t>(-n - kLowestDoublePower)] = 1 / power;
        power *= 10;
    }
    return powers;
}();

// 10^k as a 128-bit mantissa and a binary exponent: 10^k = (high * 2^64 + low + r) * 2^exponent
// with 0 <= r < 1 and the mantissa's top bit set. The mantissa is truncated, never rounded up, so
// a product with it errs only downwards.
struct PowerOfTen {
    std::uint64_t high;
    std::uint64_t low;
    int exponent;
};

// The powers that rounding any finite double to 1 to 15 significant digits can need, and a few
// to spare.
inline constexpr int kMinPowerOfTen = -310;
inline constexpr int kMaxPowerOfTen = 342;

extern const std::array<PowerOfTen, kMaxPowerOfTen - kMinPowerOfTen + 1> kPowersOfTen;

// k from kMinPowerOfTen to kMaxPowerOfTen.
inline const PowerOfTen& PowerOfTenFor(int k) { return kPowersOfTen[static_cast<std::size_t>(k - kMinPowerOfTen)]; }

}  // namespace tallowmere::number_text
