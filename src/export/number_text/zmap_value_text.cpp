#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/internal/significant_digits.h"
#include "export/number_text/internal/text_assembly.h"
#include "export/number_text/number_text.h"

namespace tallowmere {
namespace {

// kSignificant is 8 below zero and 9 otherwise: the minus sign takes the place of the last
// decimal, so both signs give the same width.

// The text of `rounded` with a separator of other than one character, through the stand-in.
template <int kSignificant>
char* WriteScientific(char* p, bool negative, number_text::SignificantDigits rounded, std::string_view separator) {
    const number_text::DigitChars digits = number_text::ToDigitChars<kSignificant>(rounded.digits);
    if (negative) *p++ = '-';
    char* separator_at = p + 1;
    number_text::StoreCharsWithSeparator(p, digits.chars, 1, number_text::SeparatorChar(separator));
    p += kSignificant + 1;
    p = number_text::WriteExponent(p, rounded.exponent);
    return number_text::FinishText(p, separator_at, separator);
}

// "E", the sign and the digits of each exponent a text can have (a double's first digit stands
// from 10^-324 to 10^308), lowest byte first: four characters; from 100 on the third digit in
// byte 4 and a 1 in byte 5, the text's extra length.
constexpr int kLowestExponent = -330;
constexpr int kHighestExponent = 330;
constexpr auto kExponentChars = [] {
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
[[gnu::always_inline]] inline char* WriteInRegisters(char* p, number_text::SignificantDigits rounded, char separator) {
    const int exponent = rounded.exponent;

    constexpr int kDecimals = kSignificant - 1;
    const auto [first, fraction] = number_text::SplitFirstDigit<kDecimals>(rounded.digits);
    // Eight digit bytes; with seven decimals the last of them is a zero past the text.
    const std::uint64_t decimal_chars = number_text::EightFractionChars(fraction);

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
char* WriteRounded(char* out, double value, std::string_view separator) {
    number_text::SignificantDigits rounded{0, 0};
    if (value != 0) rounded = number_text::RoundToSignificantDigits(std::fabs(value), kSignificant);
    if (separator.size() == 1) return WriteInRegisters<kSignificant>(out, rounded, separator.front());
    return WriteScientific<kSignificant>(out, value < 0, rounded, separator);
}

// What the call-free path leaves: non-finite values, values with more significant bits than the
// short rounding takes, and separators of other than one character. Out of line, so that the
// common text needs few registers and no call.
[[gnu::noinline]] char* WriteUncommonText(char* out, double value, std::string_view separator) {
    if (!std::isfinite(value)) return number_text::WriteNonFiniteText(out, value);
    if (value < 0) return WriteRounded<8>(out, value, separator);
    return WriteRounded<9>(out, value, separator);
}

// The text of a nonzero finite value that the short rounding takes, or nullptr.
template <int kSignificant>
[[gnu::always_inline]] inline char* TryWriteShort(char* out, double magnitude, char separator) {
    const number_text::BinaryValue binary = number_text::Decompose(magnitude);
    const int exponent = number_text::DecimalExponent(magnitude, binary.top_bit);
    number_text::SignificantDigits rounded{0, 0};
    if (!number_text::TryRoundShort(binary, exponent, kSignificant, rounded)) [[unlikely]] return nullptr;
    return WriteInRegisters<kSignificant>(out, rounded, separator);
}

}  // namespace

char* WriteZmapValueText(char* out, double value, std::string_view decimal_separator) {
    if (std::isfinite(value) && decimal_separator.size() == 1) [[likely]] {
        const char separator = decimal_separator.front();
        char* end = nullptr;
        if (value < 0) {
            end = TryWriteShort<8>(out, -value, separator);
        } else if (value > 0) {
            end = TryWriteShort<9>(out, value, separator);
        } else {
            end = WriteInRegisters<9>(out, {0, 0}, separator);
        }
        if (end != nullptr) [[likely]] return end;
    }
    return WriteUncommonText(out, value, decimal_separator);
}

void AppendZmapValueText(std::string& out, double value, std::string_view decimal_separator) {
    number_text::AppendWritten(out, decimal_separator,
                               [&](char* at) { return WriteZmapValueText(at, value, decimal_separator); });
}

std::string ZmapValueText(double value, std::string_view decimal_separator) {
    std::string text;
    AppendZmapValueText(text, value, decimal_separator);
    return text;
}

}  // namespace tallowmere
