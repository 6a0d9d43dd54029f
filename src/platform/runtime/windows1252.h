#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Text files of this platform are written in the system code page, Windows-1252. Each character
// of the UTF-8 text becomes one byte: its Windows-1252 code, or '?' when the code page has none.
// Each malformed piece of UTF-8 (a stray byte, a sequence cut short, an overlong form, a
// surrogate) becomes one '?' as well, so the result is never longer than the text.

// Writes the converted `utf8` to `out`, which must have room for utf8.size() bytes, and gives
// the number of bytes written.
std::size_t EncodeWindows1252(std::string_view utf8, char* out) noexcept;

std::string ToWindows1252(std::string_view utf8);

}  // namespace platform
