#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/number_text/digit_writing.h"

namespace tallowmere::number_text {

inline constexpr std::size_t kNoSeparator = static_cast<std::size_t>(-1);

// Appends text[0, length) to out with the decimal separator in place of the character at
// separator_at (kNoSeparator when the text has none). The separator may be any length.
inline void AppendWithSeparator(std::string& out, char* text, std::size_t length,
                                std::size_t separator_at, std::string_view separator) {
    if (separator_at == kNoSeparator) {
        out.append(text, length);
    } else if (separator.size() == 1) {
        text[separator_at] = separator.front();
        out.append(text, length);
    } else {
        out.append(text, separator_at);
        out.append(separator);
        out.append(text + separator_at + 1, length - separator_at - 1);
    }
}

// The texts of the numbers that have no digits, as printf's %G and %E write them.
inline void AppendNonFiniteText(std::string& out, double value) {
    if (std::isnan(value)) {
        out.append("NAN");
    } else {
        out.append(value < 0 ? "-INF" : "INF");
    }
}

// Writes "E", the exponent's sign and its magnitude in two digits, three from 100 on.
inline char* WriteExponent(char* out, int exponent) {
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    auto magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
    if (magnitude >= 100) {
        *out++ = static_cast<char>('0' + magnitude / 100);
        magnitude %= 100;
    }
    WriteTwoDigits(out, magnitude);
    return out + 2;
}

}  // namespace tallowmere::number_text
