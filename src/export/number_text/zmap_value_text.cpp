#include "export/number_text/zmap_value_text.h"

#include <array>
#include <cmath>
#include <cstring>

#include "export/number_text/digit_writing.h"
#include "export/number_text/significant_digits.h"
#include "export/number_text/text_assembly.h"

namespace tallowmere {

void AppendZmapValueText(std::string& out, double value, std::string_view decimal_separator) {
    if (!std::isfinite(value)) {
        number_text::AppendNonFiniteText(out, value);
        return;
    }
    // The minus sign takes the place of the last decimal, so both signs give the same width.
    const bool negative = value < 0;
    const int significant = negative ? 8 : 9;
    number_text::SignificantDigits rounded{0, 0};
    if (value != 0) rounded = number_text::RoundToSignificantDigits(std::fabs(value), significant);
    const number_text::DigitBlock block(rounded.digits, significant);
    const char* digits = block.Digits();

    // Room for the longest text plus the 16 characters the digit copy moves.
    std::array<char, 40> text;
    char* p = text.data();
    if (negative) *p++ = '-';
    *p++ = digits[0];
    const auto separator_at = static_cast<std::size_t>(p - text.data());
    *p++ = '.';
    std::memcpy(p, digits + 1, number_text::DigitBlock::kMaxDigits);
    p += significant - 1;
    p = number_text::WriteExponent(p, rounded.exponent);
    number_text::AppendWithSeparator(out, text.data(), static_cast<std::size_t>(p - text.data()),
                                     separator_at, decimal_separator);
}

std::string ZmapValueText(double value, std::string_view decimal_separator) {
    std::string text;
    AppendZmapValueText(text, value, decimal_separator);
    return text;
}

}  // namespace tallowmere
