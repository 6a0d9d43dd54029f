#include "export/number_text/zmap_value_text.h"

#include <cmath>
#include <cstring>

#include "export/number_text/digit_writing.h"
#include "export/number_text/significant_digits.h"
#include "export/number_text/text_assembly.h"

namespace tallowmere {

namespace {

// The ZMAP value text of a finite value with kSignificant digits, 8 below zero and 9 otherwise:
// the minus sign takes the place of the last decimal, so both signs give the same width.
template <int kSignificant>
void AppendScientific(std::string& out, double value, std::string_view decimal_separator) {
    number_text::SignificantDigits rounded{0, 0};
    if (value != 0) rounded = number_text::RoundToSignificantDigits(std::fabs(value), kSignificant);
    const number_text::DigitChars digits = number_text::ToDigitChars<kSignificant>(rounded.digits);

    char* p = number_text::MakeRoomForText(out);
    if (value < 0) *p++ = '-';
    const char* separator_at = p + 1;
    number_text::StoreCharsWithSeparator(p, digits.chars, 1, number_text::SeparatorChar(decimal_separator));
    p += kSignificant + 1;
    p = number_text::WriteExponent(p, rounded.exponent);
    number_text::FinishText(out, p, separator_at, decimal_separator);
}

// The text of a finite value with a one-character separator, built in two registers and stored
// as two overlapping words over exactly its 14 characters (and one more for a three-digit
// exponent). The characters stand lowest byte first: [sign,] first digit, separator, the
// decimals, "E", the exponent's sign and digits.
template <int kSignificant>
[[gnu::always_inline]] inline void AppendInRegisters(std::string& out, double value, char separator) {
    number_text::SignificantDigits rounded{0, 0};
    if (value != 0) rounded = number_text::RoundToSignificantDigits(std::fabs(value), kSignificant);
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
    auto magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
    const bool three_digits = magnitude >= 100;
    const std::uint32_t last_digit = magnitude % 10;
    if (three_digits) [[unlikely]] magnitude /= 10;
    std::uint16_t exponent_digits = 0;
    std::memcpy(&exponent_digits, &number_text::kDigitPairs[2 * magnitude], 2);
    const std::uint64_t tail = (decimal_chars << (8 * (8 - kDecimals))) >> 32 | std::uint64_t{'E'} << 32 |
                               std::uint64_t{static_cast<unsigned char>(exponent < 0 ? '-' : '+')} << 40 |
                               std::uint64_t{exponent_digits} << 48;

    const std::size_t start = out.size();
    if (three_digits) [[unlikely]] {
        out.resize(start + 15);
        out[start + 14] = static_cast<char>('0' + last_digit);
    } else {
        out.resize(start + 14);
    }
    char* p = out.data() + start;
    std::memcpy(p, &head, 8);
    std::memcpy(p + 6, &tail, 8);
}

// The texts AppendInRegisters leaves, non-finite values and separators of more than one
// character; out of line, so that the common text needs few registers.
[[gnu::noinline]] void AppendUncommonText(std::string& out, double value, std::string_view decimal_separator) {
    if (!std::isfinite(value)) {
        number_text::AppendNonFiniteText(out, value);
    } else if (value < 0) {
        AppendScientific<8>(out, value, decimal_separator);
    } else {
        AppendScientific<9>(out, value, decimal_separator);
    }
}

}  // namespace

void AppendZmapValueText(std::string& out, double value, std::string_view decimal_separator) {
    if (std::isfinite(value) && decimal_separator.size() == 1) [[likely]] {
        if (value < 0) {
            AppendInRegisters<8>(out, value, decimal_separator.front());
        } else {
            AppendInRegisters<9>(out, value, decimal_separator.front());
        }
    } else {
        AppendUncommonText(out, value, decimal_separator);
    }
}

std::string ZmapValueText(double value, std::string_view decimal_separator) {
    std::string text;
    AppendZmapValueText(text, value, decimal_separator);
    return text;
}

}  // namespace tallowmere
