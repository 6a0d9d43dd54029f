/*
 * Turns 32-bit and 16-bit whole numbers into decimal text, either appended to a caller's string or
 * returned as a new one. Every form ends in the 32-bit append, which alone deals with the minus
 * sign.
 */
#include <array>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/number_text.h"

namespace tallowmere {

void AppendWholeNumberText(std::string& out, std::int32_t value) {
    // The longest text, "-2147483648", takes 11 characters.
    std::array<char, 12> text;
    char* p = text.data();
    // The cast wraps modulo 2^32: -5 becomes 4294967291, and 0U minus that gives 5.
    auto magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *p++ = '-';
        magnitude = 0U - magnitude;  // also right for the most negative value
    }
    p = number_text::WriteUnsigned(p, magnitude);
    out.append(text.data(), static_cast<std::size_t>(p - text.data()));
}

void AppendWholeNumberText(std::string& out, std::int16_t value) {
    AppendWholeNumberText(out, static_cast<std::int32_t>(value));
}

void AppendSignPositionText(std::string& out, std::int32_t value) {
    if (value >= 0) out.push_back(' ');
    AppendWholeNumberText(out, value);
}

std::string WholeNumberText(std::int32_t value) {
    std::string text;
    AppendWholeNumberText(text, value);
    return text;
}

std::string WholeNumberText(std::int16_t value) {
    return WholeNumberText(static_cast<std::int32_t>(value));
}

std::string SignPositionText(std::int32_t value) {
    std::string text;
    AppendSignPositionText(text, value);
    return text;
}

}  // namespace tallowmere
