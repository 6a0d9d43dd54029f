#pragma once

#include <string_view>

namespace platform {

namespace detail {
constexpr char AsciiLower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace detail

// ProgIDs name the same class whatever the case of their letters, as the runtime compares them.
constexpr bool SameProgId(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (detail::AsciiLower(a[i]) != detail::AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace platform
