#include "hosts/cli/shortest_text.h"

#include <array>
#include <charconv>

namespace cli {

std::string ShortestText(double value) {
    std::array<char, 32> text{};
    // 32 characters hold the longest shortest text of a double (24), so this cannot run short.
    const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
    if (written.ec != std::errc{}) return "?";
    return std::string(text.data(), written.ptr);
}

}  // namespace cli
