/*
 * Makes the expected texts by printing the value through snprintf and then swapping the point for
 * the caller's separator. Zeros lose their sign before the format sees them.
 */
#include "tests/number_text/printf_reference.h"

#include <cstdio>
#include <stdexcept>

namespace tallowmere::testing_reference {
namespace {

std::string Printed(const char* format, double value) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, format, value);
    if (length <= 0 || length >= static_cast<int>(sizeof text)) throw std::runtime_error("snprintf failed");
    return std::string(text, static_cast<std::size_t>(length));
}

std::string WithSeparator(std::string text, std::string_view decimal_separator) {
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimal_separator);
    }
    return text;
}

// printf writes "-0" for a negative zero; the texts write a zero without sign.
double WithoutNegativeZero(double value) { return value == 0 ? 0.0 : value; }

}  // namespace

std::string PrintfDoubleText(double value, std::string_view decimal_separator) {
    return WithSeparator(Printed("%.15G", WithoutNegativeZero(value)), decimal_separator);
}

std::string PrintfZmapValueText(double value, std::string_view decimal_separator) {
    // The sign is tested on the cleaned value, so -0.0 takes the positive format. A negative
    // number has one decimal fewer, which makes room for its minus sign: -1234.5 gives
    // -1.2345000E+03, as wide as 1.23450000E+03.
    const double v = WithoutNegativeZero(value);
    return WithSeparator(Printed(v < 0 ? "%.7E" : "%.8E", v), decimal_separator);
}

}  // namespace tallowmere::testing_reference
