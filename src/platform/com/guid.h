#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A 128-bit class or interface identifier.
struct GUID {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};

// Interfaces of this platform share one family of identifiers that differ in their first field.
constexpr GUID PlatformIid(std::uint32_t n) {
    return GUID{n, 0x7a11, 0x4d3e, {0x9b, 0x51, 0x3c, 0x0e, 0x62, 0xa4, 0x17, 0xd8}};
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string GuidToString(const GUID& guid);
// Accepts the form GuidToString writes, in either case; nothing else.
std::optional<GUID> GuidFromString(std::string_view text);

}  // namespace platform
