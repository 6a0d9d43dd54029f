#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/number_text/digit_writing.h"

namespace tallowmere::number_text {

inline constexpr std::size_t kNoSeparator = static_cast<std::size_t>(-1);

// The character a text is built with where the decimal separator goes: the separator itself when
// it is a single character, otherwise a stand-in that AppendWithSeparator replaces.
inline char SeparatorChar(std::string_view separator) {
    return separator.size() == 1 ? separator.front() : '.';
}

// The number texts are built in buffers of this size: room for the longest text and for the 16
// bytes that every store of digits writes, and at least the kLongestText bytes that every append
// copies.
inline constexpr std::size_t kTextBufferSize = 48;
inline constexpr std::size_t kLongestText = 32;

// Appends text[0, length) to out with a separator of other than one character in place of the
// stand-in at separator_at.
void AppendWithLongSeparator(std::string& out, const char* text, std::size_t length,
                             std::size_t separator_at, std::string_view separator);

// Appends text[0, length) to out; a separator of other than one character replaces the stand-in
// at separator_at (kNoSeparator when the text has none). The copy always moves kLongestText
// bytes and then cuts the string back: a copy of varying length would take a different path
// through memcpy with each length, and mispredict.
[[gnu::always_inline]] inline void AppendWithSeparator(std::string& out, const char* text, std::size_t length,
                                                      std::size_t separator_at, std::string_view separator) {
    if (separator_at != kNoSeparator && separator.size() != 1) [[unlikely]] {
        AppendWithLongSeparator(out, text, length, separator_at, separator);
        return;
    }
    const std::size_t old_size = out.size();
    out.append(text, kLongestText);
    out.resize(old_size + length);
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
