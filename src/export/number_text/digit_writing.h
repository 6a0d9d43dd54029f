#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "export/number_text/uint128.h"

namespace tallowmere::number_text {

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

// The eight decimal digits of value (below 10^8), leading zeros included, one per byte as
// numbers 0 to 9, the first digit in the lowest byte. All eight come out of one register at
// once: two 32-bit lanes of four digits each split into 16-bit lanes of two, then into bytes.
inline std::uint64_t EightDigitBytes(std::uint32_t value) {
    const std::uint64_t fours = (value / 10000) | (std::uint64_t{value % 10000} << 32);
    // n / 100 = (n * 5243) >> 19 for n below 10^4, in each 32-bit lane.
    const std::uint64_t hundreds = ((fours * 5243) >> 19) & 0x0000007F0000007FU;
    const std::uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);
    // n / 10 = (n * 103) >> 10 for n below 100, in each 16-bit lane.
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000FU;
    return tens | ((twos - tens * 10) << 8);
}

inline constexpr std::uint64_t kEightZeroChars = 0x3030303030303030U;

// The decimal characters of a number of `count` digits (1 to 15, value below 10^count), the
// first in the lowest byte of a 128-bit chunk so that the text is one store, and how many
// digits remain without the trailing zeros.
struct DigitChars {
    Uint128 chars;
    int significant;  // at least 1 for a nonzero value
};

inline DigitChars ToDigitChars(std::uint64_t value, int count) {
    if (count <= 8) {
        const std::uint64_t digits = EightDigitBytes(static_cast<std::uint32_t>(value));
        const int trailing_zeros = digits == 0 ? count : std::countl_zero(digits) / 8;
        return {Uint128{digits + kEightZeroChars} >> (8 * (8 - count)), count - trailing_zeros};
    }
    // Nine digits, as ZMAP texts have, need only the first one split off.
    const auto first_digits = static_cast<std::uint32_t>(value / 100000000);
    const std::uint64_t high = count == 9 ? std::uint64_t{first_digits} << 56 : EightDigitBytes(first_digits);
    const std::uint64_t low = EightDigitBytes(static_cast<std::uint32_t>(value % 100000000));
    const int trailing_zeros = low != 0 ? std::countl_zero(low) / 8
                               : high != 0 ? 8 + std::countl_zero(high) / 8
                                           : count;
    const Uint128 sixteen = Uint128{high + kEightZeroChars} | (Uint128{low + kEightZeroChars} << 64);
    return {sixteen >> (8 * (16 - count)), count - trailing_zeros};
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
    StoreChars(out, chars);
    out[position] = separator;
    StoreChars(out + position + 1, chars >> (8 * position));
}

}  // namespace tallowmere::number_text
