/*
 * Converts GUIDs to and from their braced text form, reading and writing the digits most
 * significant first whatever the machine's byte order.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace platform {

std::string GuidToString(const GUID& g) {
    // 38 characters and the terminating null.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                  g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

std::optional<GUID> GuidFromString(std::string_view text) {
    // Positions of the 32 hexadecimal digits in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    // Offsets count the opening brace: eight digits fill 1 to 8, so the first dash is at 9.
    for (std::size_t dash : {9u, 14u, 19u, 24u}) {
        if (text[dash] != '-') return std::nullopt;
    }
    std::uint8_t bytes[16];
    std::size_t digit = 0;
    unsigned value = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == '-') continue;
        unsigned nibble;
        if (c >= '0' && c <= '9') nibble = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') nibble = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') nibble = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        // Two digits make a byte: "7a" gives 7, then 7 * 16 + 10 = 0x7A.
        value = (value << 4) | nibble;
        if (++digit % 2 == 0) {
            bytes[digit / 2 - 1] = static_cast<std::uint8_t>(value);
            value = 0;
        }
    }
    // The loop skips a dash at any position, so an extra one in place of a digit shows up only as
    // a count below 32.
    if (digit != 32) return std::nullopt;
    GUID g;
    // The first byte read is the highest: "00000001" gives bytes 0, 0, 0, 1 and data1 = 1.
    g.data1 = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
              static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    g.data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    g.data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i) g.data4[static_cast<std::size_t>(i)] = bytes[8 + i];
    return g;
}

}  // namespace platform
