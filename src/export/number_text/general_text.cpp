#include "export/number_text/general_text.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "export/number_text/digit_writing.h"
#include "export/number_text/significant_digits.h"
#include "export/number_text/text_assembly.h"

namespace tallowmere {
namespace {

using number_text::DigitBlock;

// printf's %G with `precision` significant digits, the point replaced by the separator.
void AppendGeneralText(std::string& out, double value, int precision, std::string_view separator) {
    if (!std::isfinite(value)) {
        number_text::AppendNonFiniteText(out, value);
        return;
    }
    if (value == 0) {
        out.push_back('0');
        return;
    }
    const number_text::SignificantDigits rounded =
        number_text::RoundToSignificantDigits(std::fabs(value), precision);
    const DigitBlock block(rounded.digits, precision);
    const char* digits = block.Digits();
    const int count = block.CountWithoutTrailingZeros();
    const int exponent = rounded.exponent;

    // Room for the longest text plus the 16 characters that every digit copy moves.
    std::array<char, 48> text;
    char* p = text.data();
    if (value < 0) *p++ = '-';
    std::size_t separator_at = number_text::kNoSeparator;
    auto put_separator = [&] {
        separator_at = static_cast<std::size_t>(p - text.data());
        *p++ = '.';
    };
    if (exponent >= 0 && exponent < precision) {
        const int whole_digits = exponent + 1;
        std::memcpy(p, digits, DigitBlock::kMaxDigits);
        p += whole_digits;
        if (count > whole_digits) {
            put_separator();
            std::memcpy(p, digits + whole_digits, DigitBlock::kMaxDigits);
            p += count - whole_digits;
        }
    } else if (exponent < 0 && exponent >= -4) {
        *p++ = '0';
        put_separator();
        std::memcpy(p, "000", 3);
        p += -exponent - 1;
        std::memcpy(p, digits, DigitBlock::kMaxDigits);
        p += count;
    } else {
        *p++ = digits[0];
        if (count > 1) {
            put_separator();
            std::memcpy(p, digits + 1, DigitBlock::kMaxDigits);
            p += count - 1;
        }
        p = number_text::WriteExponent(p, exponent);
    }
    number_text::AppendWithSeparator(out, text.data(), static_cast<std::size_t>(p - text.data()),
                                     separator_at, separator);
}

}  // namespace

void AppendDoubleText(std::string& out, double value, std::string_view decimal_separator) {
    AppendGeneralText(out, value, 15, decimal_separator);
}

void AppendSingleText(std::string& out, double value, std::string_view decimal_separator) {
    static_assert(std::numeric_limits<float>::is_iec559, "out-of-range values must become infinities");
    AppendGeneralText(out, static_cast<double>(static_cast<float>(value)), 7, decimal_separator);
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
