#include "platform/runtime/windows1252.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr char kNoSuchCharacter = '?';

// The Windows-1252 byte of a code point from U+0080 up.
char ByteOf(char32_t code) {
    if (code >= 0xA0 && code <= 0xFF) return static_cast<char>(code);
    switch (code) {
        case 0x20AC: return '\x80';
        case 0x201A: return '\x82';
        case 0x0192: return '\x83';
        case 0x201E: return '\x84';
        case 0x2026: return '\x85';
        case 0x2020: return '\x86';
        case 0x2021: return '\x87';
        case 0x02C6: return '\x88';
        case 0x2030: return '\x89';
        case 0x0160: return '\x8A';
        case 0x2039: return '\x8B';
        case 0x0152: return '\x8C';
        case 0x017D: return '\x8E';
        case 0x2018: return '\x91';
        case 0x2019: return '\x92';
        case 0x201C: return '\x93';
        case 0x201D: return '\x94';
        case 0x2022: return '\x95';
        case 0x2013: return '\x96';
        case 0x2014: return '\x97';
        case 0x02DC: return '\x98';
        case 0x2122: return '\x99';
        case 0x0161: return '\x9A';
        case 0x203A: return '\x9B';
        case 0x0153: return '\x9C';
        case 0x017E: return '\x9E';
        case 0x0178: return '\x9F';
        // The five bytes to which the code page gives no character stand, as in the system's own
        // conversion, for the control characters of the same number.
        case 0x81:
        case 0x8D:
        case 0x8F:
        case 0x90:
        case 0x9D: return static_cast<char>(code);
        default: return kNoSuchCharacter;
    }
}

using detail::kHighBits;
using detail::Word;

// The length of the run of ASCII bytes that `text` begins with, looked at 32 and then 8 bytes
// at a time.
std::size_t AsciiRun(const char* text, std::size_t size) {
    std::size_t i = 0;
    while (size - i >= 32) {
        const std::uint64_t any = Word(text + i) | Word(text + i + 8) | Word(text + i + 16) | Word(text + i + 24);
        if ((any & kHighBits) != 0) break;
        i += 32;
    }
    while (size - i >= 8 && (Word(text + i) & kHighBits) == 0) i += 8;
    while (i < size && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

struct Decoded {
    bool valid;
    char32_t code;
    std::size_t length;  // bytes taken: the whole character, or the malformed piece
};

// Decodes the character at `s`, whose first byte is 0x80 or more. A malformed piece is as long
// as the part of it that could still have begun a character (its maximal subpart), so that the
// byte that breaks a sequence off starts the next character.
Decoded DecodeAt(const unsigned char* s, std::size_t size) {
    const unsigned lead = s[0];
    std::size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // below: an overlong form
        if (lead == 0xED) high = 0x9F;  // above: a surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;   // below: an overlong form
        if (lead == 0xF4) high = 0x8F;  // above: beyond U+10FFFF
    } else {
        return {false, 0, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= size || s[k] < low || s[k] > high) return {false, 0, k};
        code = (code << 6) | (s[k] & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return {true, code, length};
}

}  // namespace

namespace detail {

std::size_t EncodeWindows1252After(std::string_view utf8, char* out, std::size_t done) noexcept {
    const char* in = utf8.data();
    const std::size_t size = utf8.size();
    std::size_t read = done;
    std::size_t written = done;
    while (read < size) {
        // ASCII, the common case, is found by a quick scan and copied as it is.
        const std::size_t run = AsciiRun(in + read, size - read);
        std::memcpy(out + written, in + read, run);
        read += run;
        written += run;
        if (read == size) break;
        const Decoded decoded = DecodeAt(reinterpret_cast<const unsigned char*>(in + read), size - read);
        out[written++] = decoded.valid ? ByteOf(decoded.code) : kNoSuchCharacter;
        read += decoded.length;
    }
    return written;
}

}  // namespace detail

std::string ToWindows1252(std::string_view utf8) {
    std::string result(utf8.size(), '\0');
    result.resize(EncodeWindows1252(utf8, result.data()));
    return result;
}

}  // namespace platform
