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
    const number_text::DigitChars digits = number_text::ToDigitChars(rounded.digits, kSignificant);

    char* p = number_text::MakeRoomForText(out);
    if (value < 0) *p++ = '-';
    const char* separator_at = p + 1;
    number_text::StoreCharsWithSeparator(p, digits.chars, 1, number_text::SeparatorChar(decimal_separator));
    p += kSignificant + 1;
    p = number_text::WriteExponent(p, rounded.exponent);
    number_text::FinishText(out, p, separator_at, decimal_separator);
}

}  // namespace

void AppendZmapValueText(std::string& out, double value, std::string_view decimal_separator) {
    if (!std::isfinite(value)) {
        number_text::AppendNonFiniteText(out, value);
    } else if (value < 0) {
        AppendScientific<8>(out, value, decimal_separator);
    } else {
        AppendScientific<9>(out, value, decimal_separator);
    }
}

std::string ZmapValueText(double value, std::string_view decimal_separator) {
    std::string text;
    AppendZmapValueText(text, value, decimal_separator);
    return text;
}

}  // namespace tallowmere
