/*
 * Turns number texts into doubles in two steps. Canonical checks the syntax and rewrites the text
 * with a point as separator, then from_chars converts the result without regard to any locale.
 * Texts that fail the check raise a type mismatch, and values outside the range of a double get a
 * second conversion that tells overflow from underflow.
 */
#include "platform/runtime/text_to_number.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/com/com_error.h"
#include "platform/runtime/user_locale.h"

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Rewrites the number with '.' as its separator, or gives false when the text holds none.
bool Canonical(std::string_view text, std::string_view separator, std::string& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // With a comma as separator, " -1,5E+3 " leaves "-1.5e+3" in `out`. When the result is false,
    // `out` may hold a partial number.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A plus sign is accepted but not copied, because from_chars takes no leading plus.
        if (text[i] == '-') out += '-';
        ++i;
    }
    std::size_t mantissa_digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        out += text[i++];
        ++mantissa_digits;
    }
    // An empty separator would match at every position, so it is ruled out first. The separator
    // may be longer than one byte.
    if (!separator.empty() && text.substr(i, separator.size()) == separator) {
        out += '.';
        i += separator.size();
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            ++mantissa_digits;
        }
    }
    // Digits on either side of the separator are enough: ".5" and "5." pass, a lone separator or
    // sign does not.
    if (mantissa_digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
        std::size_t exponent_digits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            ++exponent_digits;
        }
        if (exponent_digits == 0) return false;
    }
    // Whatever is left over, such as a second separator or a blank inside the number, makes the
    // text invalid.
    return i == text.size();
}

}  // namespace

double TextToDouble(std::string_view text, std::string_view decimal_separator) {
    std::string canonical;
    if (!Canonical(text, decimal_separator, canonical)) throw ComError(kTypeMismatch);
    double value = 0.0;
    const char* first = canonical.data();
    const char* last = first + canonical.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Out of range is either beyond the largest double or below the smallest one; the
        // first is an overflow, the second a zero or a subnormal.
        static const locale_t c_numbers = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
        // from_chars leaves `value` unchanged when out of range, so strtod_l works it out, with C
        // numerics to match the point in the text. "1e400" gives infinity and so the overflow
        // error; "1e-400" gives 0.
        value = strtod_l(canonical.c_str(), nullptr, c_numbers);
        if (std::isinf(value)) throw ComError(kOverflow);
        return value;
    }
    if (error != std::errc() || end != last) throw ComError(kTypeMismatch);
    return value;
}

double TextToDouble(std::string_view text) { return TextToDouble(text, CurrentUserLocale().decimal_separator); }

double ValueToDouble(const Variant& value) {
    if (value.Type() == VarType::String) return TextToDouble(value.Text());
    return value.ToDouble();
}

}  // namespace platform
