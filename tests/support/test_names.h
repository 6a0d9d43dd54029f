#pragma once

#include <array>
#include <charconv>
#include <string>
#include <string_view>

// Names for the cases of parameterized tests, which may hold only letters, digits and '_', so
// that CTest lists each case by what it is: "WritesTheRoundedNumber/minus2_5e20".
namespace support {

// `text` fit for a test's name: '-' becomes "minus", '+' goes, and every other run of characters
// that may not stand in a name becomes one '_'.
inline std::string NamePart(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            name += c;
        } else if (c == '-') {
            name += "minus";
        } else if (c != '+' && !name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "empty" : name;
}

// The shortest text of `value` fit for a test's name: 0.1 gives "0_1", -0.0 "minus0".
inline std::string NamePart(double value) {
    std::array<char, 32> text{};
    const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
    return NamePart(std::string_view(text.data(), static_cast<std::size_t>(written.ptr - text.data())));
}

}  // namespace support
