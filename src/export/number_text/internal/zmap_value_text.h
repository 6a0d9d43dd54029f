#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/internal/significant_digits.h"
#include "export/number_text/internal/text_assembly.h"

// The ZMAP value text, as number_text.h states it.
namespace tallowmere::number_text {
namespace zmap_value_text {

// kSignificant is 8 below zero and 9 otherwise: the minus sign takes the place of the last
// decimal, so both signs give the same width.

// The text of `rounded` with a separator of other than one character, through the stand-in.
template <int kSignificant>
inline char* WriteScientific(char* p, bool negative, SignificantDigits rounded, std::string_view separator) {
    const DigitChars digits = ToDigitChars<kSignificant>(rounded.digits);
    if (negative) *p++ = '-';
    char* separator_at = p + 1;
    StoreCharsWithSeparator(p, digits.chars, 1, SeparatorChar(separator));
    p += kSignificant + 1;
    p = WriteExponent(p, rounded.exponent);
    return FinishText(p, separator_at, separator);
}

// "E", the sign and the digits of each exponent a text can have (a double's first digit stands
// from 10^-324 to 10^308), lowest byte first: four characters; from 100 on the third digit in
// byte 4 and a 1 in byte 5, the text's extra length.
inline constexpr int kLowestExponent = -330;
inline constexpr int kHighestExponent = 330;
inline constexpr auto kExponentChars = [] {
    std::array<std::uint64_t, kHighestExponent - kLowestExponent + 1> table{};
    for (int exponent = kLowestExponent; exponent <= kHighestExponent; ++exponent) {
        const auto magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
        const std::uint64_t sign = exponent < 0 ? '-' : '+';
        std::uint64_t chars = 'E' | sign << 8;
        if (magnitude >= 100) {
            chars |= ('0' + magnitude / 100) << 16 | ('0' + magnitude / 10 % 10) << 24 | ('0' + magnitude % 10) << 32 |
                     std::uint64_t{1} << 40;
        } else {
            chars |= ('0' + magnitude / 10) << 16 | ('0' + magnitude % 10) << 24;
        }
        table[static_cast<std::size_t>(exponent - kLowestExponent)] = chars;
    }
    return table;
}();

// The text of `rounded` with a one-character separator, built in two registers and stored as two
// overlapping words over exactly its 14 characters (and one more for a three-digit exponent).
// The characters stand lowest byte first: [sign,] first digit, separator, the decimals, "E", the
// exponent's sign and digits.
template <int kSignificant>
[[gnu::always_inline]] inline char* WriteInRegisters(char* p, SignificantDigits rounded, char separator) {
    const int exponent = rounded.exponent;

    constexpr int kDecimals = kSignificant - 1;
    const auto [first, fraction] = SplitFirstDigit<kDecimals>(rounded.digits);
    // Eight digit bytes; with seven decimals the last of them is a zero past the text.
    const std::uint64_t decimal_chars = EightFractionChars(fraction);

    constexpr int kLead = kSignificant == 9 ? 2 : 3;  // [sign,] first digit and separator
    std::uint64_t lead = ('0' + std::uint64_t{first}) | std::uint64_t{static_cast<unsigned char>(separator)} << 8;
    if constexpr (kLead == 3) lead = '-' | lead << 8;
    const std::uint64_t head = lead | decimal_chars << (8 * kLead);
    // The tail word starts at character 6: the last four decimals, "E", the exponent's sign and
    // its first two digits; a third digit, from 100 on, follows it.
    const std::uint64_t exponent_chars = kExponentChars[static_cast<std::size_t>(exponent - kLowestExponent)];
    const std::uint64_t tail = (decimal_chars << (8 * (8 - kDecimals))) >> 32 | exponent_chars << 32;
    std::memcpy(p, &head, 8);
    std::memcpy(p + 6, &tail, 8);
    p[14] = static_cast<char>(exponent_chars >> 32);
    return p + 14 + (exponent_chars >> 40);
}

template <int kSignificant>
inline char* WriteRounded(char* out, double value, std::string_view separator) {
    SignificantDigits rounded{0, 0};
    if (value != 0) rounded = RoundToSignificantDigits(std::fabs(value), kSignificant);
    if (separator.size() == 1) return WriteInRegisters<kSignificant>(out, rounded, separator.front());
    return WriteScientific<kSignificant>(out, value < 0, rounded, separator);
}

// What the call-free path leaves: non-finite values, values with more significant bits than the
// short rounding takes, and separators of other than one character.
[[gnu::noinline]] inline char* WriteUncommonZmapValue(char* out, double value, std::string_view separator) {
    if (!std::isfinite(value)) return WriteNonFiniteText(out, value);
    if (value < 0) return WriteRounded<8>(out, value, separator);
    return WriteRounded<9>(out, value, separator);
}

// The text of a nonzero finite value that the short rounding takes, or nullptr.
template <int kSignificant>
[[gnu::always_inline]] inline char* TryWriteShort(char* out, double magnitude, char separator) {
    const BinaryValue binary = Decompose(magnitude);
    const int exponent = DecimalExponent(magnitude, binary.top_bit);
    SignificantDigits rounded{0, 0};
    if (!TryRoundShort(binary, exponent, kSignificant, rounded)) [[unlikely]]
        return nullptr;
    return WriteInRegisters<kSignificant>(out, rounded, separator);
}

}  // namespace zmap_value_text

// The ZMAP value text of `value` at `out`; returns its end.
[[gnu::always_inline]] inline char* WriteZmapValue(char* out, double value, std::string_view decimal_separator) {
    if (std::isfinite(value) && decimal_separator.size() == 1) [[likely]] {
        const char separator = decimal_separator.front();
        char* end = nullptr;
        if (value < 0) {
            end = zmap_value_text::TryWriteShort<8>(out, -value, separator);
        } else if (value > 0) {
            end = zmap_value_text::TryWriteShort<9>(out, value, separator);
        } else {
            end = zmap_value_text::WriteInRegisters<9>(out, {0, 0}, separator);
        }
        if (end != nullptr) [[likely]]
            return end;
    }
    return zmap_value_text::WriteUncommonZmapValue(out, value, decimal_separator);
}

}  // namespace tallowmere::number_text
