/*
 * Turns numbers into print text in two steps: std::to_chars makes the digits without regard to any
 * locale, and Framed puts the blanks around them. The double overload reworks the digits in
 * between, for the leading zero, the separator and the exponent letter.
 */
#include "platform/runtime/print_form.h"

#include <charconv>
#include <string_view>

#include "platform/runtime/user_locale.h"

namespace platform {
namespace {

// When `negative` is set, `digits` must already begin with the minus sign, since only the blank is
// added here.
std::string Framed(bool negative, std::string_view digits) {
    std::string text;
    text.reserve(digits.size() + 2);
    if (!negative) text += ' ';
    text += digits;
    text += ' ';
    return text;
}

}  // namespace

std::string PrintForm(std::int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return Framed(value < 0, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

std::string PrintForm(double value) {
    if (value == 0.0) return Framed(false, "0");  // a negative zero included
    char printed[40];
    const auto result = std::to_chars(printed, printed + sizeof printed, value, std::chars_format::general, 15);
    std::string_view digits(printed, static_cast<std::size_t>(result.ptr - printed));
    const bool negative = value < 0;
    if (negative) digits.remove_prefix(1);
    // The sign is off by now, so -0.25 loses its zero just as 0.5 does: "0.25" becomes ".25" and
    // gets its minus back below.
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.remove_prefix(1);

    std::string text = negative ? "-" : "";
    for (const char c : digits) {
        if (c == '.') {
            text += CurrentUserLocale().decimal_separator;
        } else {
            text += c == 'e' ? 'E' : c;
        }
    }
    return Framed(negative, text);
}

}  // namespace platform
