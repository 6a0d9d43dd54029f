#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "export/number_text/internal/powers_of_ten.h"

namespace tallowmere::number_text {

// GCC's 128-bit unsigned integer; __extension__ keeps -Wpedantic quiet about it.
__extension__ using Uint128 = unsigned __int128;

// "00", "01", ... "99" back to back: writing two digits per division halves the divisions.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes value (below 100) as two digits.
inline void WriteTwoDigits(char* out, std::uint32_t value) {
    assert(value < 100);
    std::memcpy(out, &kDigitPairs[2 * value], 2);
}

// Writes value in as many digits as it has, returning the end of what was written.
inline char* WriteUnsigned(char* out, std::uint32_t value) {
    int count = 1;
    for (std::uint32_t bound = 10; count < 10 && value >= bound; bound *= 10) ++count;
    char* end = out + count;
    char* p = end;
    while (value >= 100) {
        p -= 2;
        WriteTwoDigits(p, value % 100);
        value /= 100;
    }
    if (value >= 10) {
        WriteTwoDigits(p - 2, value);
    } else {
        p[-1] = static_cast<char>('0' + value);
    }
    return end;
}

// The high 64 bits of the 128-bit product.
inline std::uint64_t HighProduct(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::uint64_t>((Uint128{a} * b) >> 64);
}

// The two characters of pair (below 100), the first in the lower byte.
inline std::uint64_t DigitPairChars(std::uint64_t pair) {
    assert(pair < 100);
    std::uint16_t chars = 0;
    std::memcpy(&chars, &kDigitPairs[2 * pair], 2);
    return chars;
}

// Decimal digits come out of a fraction in 2^64ths: the first two digits of fraction / 2^64 are
// the high word of fraction * 100, and the pair j those of fraction * 100^j wrapped to 64 bits.
// The digits are exact
// when fraction / 2^64 lies above a decimal fraction r / 10^k by less than 10^-max(k, digits
// taken): the error, scaled by up to 100^j, then never carries into a digit.

// value / 10^kCount in 2^64ths, for value below 10^kCount: from above, by less than 10^-16 for
// more than 8 digits, by less than 10^-8 * 10^(kCount-8) otherwise, which is enough for the
// eight digits EightFractionChars takes.
template <int kCount>
[[gnu::always_inline]] inline std::uint64_t DecimalFraction(std::uint64_t value) {
    static_assert(kCount >= 1 && kCount <= 15);
    constexpr std::uint64_t kPower = kPowersOfTen64[kCount];
    if constexpr (kCount <= 8) {
        // ceil(2^64 / 10^k): the product stays below 2^64 and errs upwards by value / 2^64.
        constexpr std::uint64_t kReciprocal = ~std::uint64_t{0} / kPower + 1;
        return value * kReciprocal;
    } else {
        // ceil(2^(64+shift) / 10^k) with the largest shift that keeps it in 64 bits: the product,
        // shifted back, is exact to within 2 units of 2^-64 and rounded down, so one more unit
        // puts it above.
        constexpr int kShift = [] {
            int shift = 0;
            while (((Uint128{1} << (64 + shift + 1)) / kPower) >> 64 == 0) ++shift;
            return shift;
        }();
        constexpr auto kReciprocal = static_cast<std::uint64_t>((Uint128{1} << (64 + kShift)) / kPower + 1);
        return static_cast<std::uint64_t>((Uint128{value} * kReciprocal) >> kShift) + 1;
    }
}

// value, below 10^(kDecimals+1), as its first digit and the rest in 2^64ths for
// EightFractionChars: the high and the low word of one product with ceil(2^64 / 10^kDecimals),
// which errs upwards by less than value / 2^64.
struct FirstDigitAndFraction {
    std::uint64_t first;
    std::uint64_t fraction;
};

template <int kDecimals>
[[gnu::always_inline]] inline FirstDigitAndFraction SplitFirstDigit(std::uint64_t value) {
    static_assert(kDecimals >= 1 && kDecimals <= 8);
    constexpr std::uint64_t kReciprocal = ~std::uint64_t{0} / kPowersOfTen64[kDecimals] + 1;
    const Uint128 product = Uint128{value} * kReciprocal;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

// The first eight decimal digits of fraction / 2^64 as characters, the first in the lowest byte.
[[gnu::always_inline]] inline std::uint64_t EightFractionChars(std::uint64_t fraction) {
    return DigitPairChars(HighProduct(fraction, 100)) | DigitPairChars(HighProduct(fraction * 100, 100)) << 16 |
           DigitPairChars(HighProduct(fraction * 10000, 100)) << 32 |
           DigitPairChars(HighProduct(fraction * 1000000, 100)) << 48;
}

inline constexpr std::uint64_t kEightZeroChars = 0x3030303030303030U;

// The decimal characters of a number of kCount digits (1 to 15, value below 10^kCount), the
// first in the lowest byte of a 128-bit chunk so that the text is one store, and how many
// digits remain without the trailing zeros.
struct DigitChars {
    Uint128 chars;
    int significant;  // at least 1 for a nonzero value
};

template <int kCount>
[[gnu::always_inline]] inline DigitChars ToDigitChars(std::uint64_t value) {
    const std::uint64_t fraction = DecimalFraction<kCount>(value);
    const std::uint64_t first = EightFractionChars(fraction);
    if constexpr (kCount <= 8) {
        // The places past kCount hold zeros, which count as trailing ones.
        const std::uint64_t digits = first ^ kEightZeroChars;
        const int trailing_zeros = digits == 0 ? 8 : std::countl_zero(digits) / 8;
        return {Uint128{first}, 8 - trailing_zeros};
    } else {
        const std::uint64_t second = EightFractionChars(fraction * 100000000);
        const std::uint64_t low_digits = first ^ kEightZeroChars;
        const std::uint64_t high_digits = second ^ kEightZeroChars;
        const int trailing_zeros = high_digits != 0  ? std::countl_zero(high_digits) / 8
                                   : low_digits != 0 ? 8 + std::countl_zero(low_digits) / 8
                                                     : 16;
        return {Uint128{first} | Uint128{second} << 64, 16 - trailing_zeros};
    }
}

// Stores all sixteen bytes of chars at out; the caller counts how many of them it keeps.
inline void StoreChars(char* out, Uint128 chars) {
    static_assert(std::endian::native == std::endian::little, "the first character is the lowest byte");
    std::memcpy(out, &chars, sizeof chars);
}

// Stores chars with the separator placed before its byte `position` (1 to 15), up to 32 bytes in
// all: the digits once whole, then the separator over the first digit behind it, then the rest
// of the digits again behind the separator.
inline void StoreCharsWithSeparator(char* out, Uint128 chars, int position, char separator) {
    assert(position >= 1 && position <= 15);
    StoreChars(out, chars);
    out[position] = separator;
    StoreChars(out + position + 1, chars >> (8 * position));
}

}  // namespace tallowmere::number_text
