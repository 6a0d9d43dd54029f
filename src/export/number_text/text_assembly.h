#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/number_text/digit_writing.h"

namespace tallowmere::number_text {

// The character a text is built with where the decimal separator goes: the separator itself when
// it is a single character, otherwise a stand-in that FinishText replaces.
inline char SeparatorChar(std::string_view separator) {
    return separator.size() == 1 ? separator.front() : '.';
}

// The room a number text takes at the end of the caller's string while it is written: the
// longest text and the 16 bytes that every store of digits writes.
inline constexpr std::size_t kTextRoom = 48;

// Makes room for a number text at the end of out and returns where it goes. The text is written
// straight into the string: built elsewhere and copied, it would be read back right after its
// many small stores, which the processor cannot forward to a load, and stall.
[[gnu::always_inline]] inline char* MakeRoomForText(std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + kTextRoom);
    return out.data() + start;
}

// Puts a separator of other than one character in place of the stand-in at separator_at.
void ReplaceSeparatorStandIn(std::string& out, std::size_t separator_at, std::string_view separator);

// Cuts out back to the end of the text written, and puts a separator of other than one
// character in place of the stand-in at separator_at (nullptr when the text has none).
[[gnu::always_inline]] inline void FinishText(std::string& out, const char* end, const char* separator_at,
                                             std::string_view separator) {
    const char* data = out.data();
    out.resize(static_cast<std::size_t>(end - data));
    if (separator_at != nullptr && separator.size() != 1) [[unlikely]] {
        ReplaceSeparatorStandIn(out, static_cast<std::size_t>(separator_at - data), separator);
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
