#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/internal/significant_digits.h"
#include "export/number_text/internal/text_assembly.h"

// The double text, as number_text.h states it.
namespace tallowmere::number_text {
namespace general_text {

// printf's %G with kPrecision significant digits, the point replaced by the separator. Templates,
// so that the digit count is a constant throughout.

struct Written {
    char* end;
    char* separator_at;  // nullptr when the text has no separator
};

// The text of a nonzero value rounded to kPrecision digits, with `point` where the separator goes.
template <int kPrecision>
[[gnu::always_inline]] inline Written WriteRounded(char* p, bool negative, SignificantDigits rounded, char point) {
    const DigitChars digits = ToDigitChars<kPrecision>(rounded.digits);
    const int significant = digits.significant;
    const int exponent = rounded.exponent;

    if (negative) *p++ = '-';
    char* separator_at = nullptr;
    if (exponent >= 0 && exponent < kPrecision) {
        const int whole_digits = exponent + 1;
        if (significant <= whole_digits) {
            StoreChars(p, digits.chars);
            p += whole_digits;
        } else {
            StoreCharsWithSeparator(p, digits.chars, whole_digits, point);
            separator_at = p + whole_digits;
            p += significant + 1;
        }
    } else if (exponent < 0 && exponent >= -4) {
        std::memcpy(p, "0.000", 5);
        p[1] = point;
        separator_at = p + 1;
        p += 1 - exponent;  // "0", the separator and -exponent - 1 zeros
        StoreChars(p, digits.chars);
        p += significant;
    } else {
        if (significant == 1) {
            *p++ = static_cast<char>(static_cast<std::uint8_t>(digits.chars));
        } else {
            StoreCharsWithSeparator(p, digits.chars, 1, point);
            separator_at = p + 1;
            p += significant + 1;
        }
        p = WriteExponent(p, exponent);
    }
    return {p, separator_at};
}

// Every text: out of line, for what the call-free path below leaves.
template <int kPrecision>
[[gnu::noinline]] char* WriteAnyGeneralText(char* p, double value, std::string_view separator) {
    if (!std::isfinite(value)) return WriteNonFiniteText(p, value);
    if (value == 0) {
        *p = '0';
        return p + 1;
    }
    const SignificantDigits rounded = RoundToSignificantDigits(std::fabs(value), kPrecision);
    const Written written = WriteRounded<kPrecision>(p, value < 0, rounded, SeparatorChar(separator));
    return FinishText(written.end, written.separator_at, separator);
}

// The text of a nonzero finite value that the short rounding takes, with a one-character
// separator, needs no call; every other goes to WriteAnyGeneralText.
template <int kPrecision>
[[gnu::always_inline]] inline char* WriteGeneralText(char* p, double value, std::string_view separator) {
    if (std::isfinite(value) && value != 0 && separator.size() == 1) [[likely]] {
        const double magnitude = std::fabs(value);
        const BinaryValue binary = Decompose(magnitude);
        const int exponent = DecimalExponent(magnitude, binary.top_bit);
        SignificantDigits rounded{0, 0};
        if (TryRoundShort(binary, exponent, kPrecision, rounded)) [[likely]] {
            return WriteRounded<kPrecision>(p, value < 0, rounded, separator.front()).end;
        }
    }
    return WriteAnyGeneralText<kPrecision>(p, value, separator);
}

}  // namespace general_text

// The double text of `value` at `out`; returns its end.
[[gnu::always_inline]] inline char* WriteDouble(char* out, double value, std::string_view decimal_separator) {
    return general_text::WriteGeneralText<15>(out, value, decimal_separator);
}

}  // namespace tallowmere::number_text
