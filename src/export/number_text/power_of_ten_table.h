#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tallowmere::number_text {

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
inline const PowerOfTen& PowerOfTenFor(int k) {
    return kPowersOfTen[static_cast<std::size_t>(k - kMinPowerOfTen)];
}

}  // namespace tallowmere::number_text
