#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// Text files of this platform are written in the system code page, Windows-1252. Each character
// of the UTF-8 text becomes one byte: its Windows-1252 code, or '?' when the code page has none.
// Each malformed piece of UTF-8 (a stray byte, a sequence cut short, an overlong form, a
// surrogate) becomes one '?' as well, so the result is never longer than the text.

namespace detail {

// The top bit of each byte of a word: clear in all of them for ASCII.
inline constexpr std::uint64_t kHighBits = 0x8080808080808080U;

inline std::uint64_t Word(const char* p) noexcept {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Copies the 16 bytes at `in` to `out` if they are all ASCII; false, and nothing copied, if not.
inline bool CopyAsciiPiece(const char* in, char* out) noexcept {
    const std::uint64_t low = Word(in);
    const std::uint64_t high = Word(in + 8);
    if (((low | high) & kHighBits) != 0) return false;
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + 8, &high, sizeof high);
    return true;
}

// EncodeWindows1252 for the text after its first `done` bytes, which are ASCII and already at
// `out`.
std::size_t EncodeWindows1252After(std::string_view utf8, char* out, std::size_t done) noexcept;

}  // namespace detail

// Writes the converted `utf8` to `out`, which must have room for utf8.size() bytes, and gives
// the number of bytes written. A line of ASCII, the usual text, is copied 16 bytes at a time as
// it is checked, the last 16 overlapping the ones before, without a call; from the first piece
// that holds another byte on, the conversion goes on out of line.
inline std::size_t EncodeWindows1252(std::string_view utf8, char* out) noexcept {
    const char* in = utf8.data();
    const std::size_t size = utf8.size();
    std::size_t done = 0;
    if (size >= 16) {
        while (done + 16 <= size && detail::CopyAsciiPiece(in + done, out + done)) done += 16;
        if (done + 16 > size && detail::CopyAsciiPiece(in + size - 16, out + size - 16)) return size;
    }
    return detail::EncodeWindows1252After(utf8, out, done);
}

std::string ToWindows1252(std::string_view utf8);

}  // namespace platform
