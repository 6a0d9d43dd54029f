/*
 * Rounds a number's magnitude to a fixed count of significant digits and a decimal exponent, then
 * lays the digits out by that exponent: whole or with a separator inside, behind leading zeros, or
 * with an exponent part. The digits are stored as a sixteen-byte chunk, and p moves on only over
 * the characters that belong to the text. Double and single texts share this path and differ in
 * the digit count and in the cast to float.
 */
#include "export/number_text/general_text.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "export/number_text/digit_writing.h"
#include "export/number_text/significant_digits.h"
#include "export/number_text/text_assembly.h"

namespace tallowmere {
namespace {

// printf's %G with kPrecision significant digits, the point replaced by the separator. A
// template, so that the digit count is a constant throughout.
template <int kPrecision>
void AppendGeneralText(std::string& out, double value, std::string_view separator) {
    if (!std::isfinite(value)) {
        number_text::AppendNonFiniteText(out, value);
        return;
    }
    if (value == 0) {
        out.push_back('0');
        return;
    }
    const number_text::SignificantDigits rounded =
        number_text::RoundToSignificantDigits(std::fabs(value), kPrecision);
    const number_text::DigitChars digits = number_text::ToDigitChars<kPrecision>(rounded.digits);
    const int significant = digits.significant;
    const int exponent = rounded.exponent;
    const char point = number_text::SeparatorChar(separator);

    char* p = number_text::MakeRoomForText(out);
    if (value < 0) *p++ = '-';
    const char* separator_at = nullptr;
    // The exponent is that of the rounded value: with 7 digits, 9999999.6 rounds up to exponent 7,
    // misses this branch and is written as 1E+07.
    if (exponent >= 0 && exponent < kPrecision) {
        const int whole_digits = exponent + 1;
        // 1200 has 2 significant digits and 4 whole ones, so the chunk's own zeros fill the last
        // two places; 12.5 has 3 and 2 and needs the separator.
        if (significant <= whole_digits) {
            number_text::StoreChars(p, digits.chars);
            p += whole_digits;
        } else {
            number_text::StoreCharsWithSeparator(p, digits.chars, whole_digits, point);
            separator_at = p + whole_digits;
            p += significant + 1;
        }
    } else if (exponent < 0 && exponent >= -4) {
        // 0.00125 has exponent -3: p moves 4 characters, past 0.00, and the digits 125 overwrite
        // the spare zero.
        std::memcpy(p, "0.000", 5);
        p[1] = point;
        separator_at = p + 1;
        p += 1 - exponent;  // "0", the separator and -exponent - 1 zeros
        number_text::StoreChars(p, digits.chars);
        p += significant;
    } else {
        if (significant == 1) {
            *p++ = static_cast<char>(static_cast<std::uint8_t>(digits.chars));
        } else {
            number_text::StoreCharsWithSeparator(p, digits.chars, 1, point);
            separator_at = p + 1;
            p += significant + 1;
        }
        p = number_text::WriteExponent(p, exponent);
    }
    number_text::FinishText(out, p, separator_at, separator);
}

}  // namespace

void AppendDoubleText(std::string& out, double value, std::string_view decimal_separator) {
    AppendGeneralText<15>(out, value, decimal_separator);
}

void AppendSingleText(std::string& out, double value, std::string_view decimal_separator) {
    static_assert(std::numeric_limits<float>::is_iec559, "out-of-range values must become infinities");
    // The cast comes before the finiteness test in AppendGeneralText, so 1e39 is already an
    // infinity there and is written as INF.
    AppendGeneralText<7>(out, static_cast<double>(static_cast<float>(value)), decimal_separator);
}

std::string DoubleText(double value, std::string_view decimal_separator) {
    std::string text;
    AppendDoubleText(text, value, decimal_separator);
    return text;
}

std::string SingleText(double value, std::string_view decimal_separator) {
    std::string text;
    AppendSingleText(text, value, decimal_separator);
    return text;
}

}  // namespace tallowmere
