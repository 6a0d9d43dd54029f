#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/number_text.h"

namespace tallowmere::number_text {

// The character a text is built with where the decimal separator goes: the separator itself when
// it is a single character, otherwise a stand-in that FinishText replaces.
inline char SeparatorChar(std::string_view separator) { return separator.size() == 1 ? separator.front() : '.'; }

// Puts a separator of other than one character in place of the stand-in at separator_at, moving
// what follows it up to end; returns the text's new end.
[[gnu::cold]] [[gnu::noinline]] inline char* ReplaceSeparatorStandIn(char* end, char* separator_at,
                                                                     std::string_view separator) {
    char* after = separator_at + 1;
    std::memmove(separator_at + separator.size(), after, static_cast<std::size_t>(end - after));
    if (!separator.empty()) std::memcpy(separator_at, separator.data(), separator.size());
    return end + separator.size() - 1;
}

// The end of the text written up to `end`, after a separator of other than one character is put
// in place of the stand-in at separator_at (nullptr when the text has none).
[[gnu::always_inline]] inline char* FinishText(char* end, char* separator_at, std::string_view separator) {
    if (separator_at != nullptr && separator.size() != 1) [[unlikely]] {
        return ReplaceSeparatorStandIn(end, separator_at, separator);
    }
    return end;
}

// The texts of the numbers that have no digits, as printf's %G and %E write them.
inline char* WriteNonFiniteText(char* out, double value) {
    if (std::isnan(value)) {
        std::memcpy(out, "NAN", 3);
        return out + 3;
    }
    if (value < 0) *out++ = '-';
    std::memcpy(out, "INF", 3);
    return out + 3;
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

// Appends to `out` the text that write(at) puts at `at` and whose end it returns, given room for
// any number text with `separator`.
template <class Write>
void AppendWritten(std::string& out, std::string_view separator, Write&& write) {
    const std::size_t start = out.size();
    out.resize(start + NumberTextRoom(separator));
    char* end = write(out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace tallowmere::number_text
