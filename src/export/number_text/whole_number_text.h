#pragma once

#include <cstdint>
#include <string>

namespace tallowmere {

// The whole-number text: the decimal digits, a minus sign in front of a negative number, no
// blanks and no grouping.
void AppendWholeNumberText(std::string& out, std::int32_t value);
void AppendWholeNumberText(std::string& out, std::int16_t value);

// The sign-position text: the whole-number text with one blank in front of a zero or positive
// number, where a minus sign would stand.
void AppendSignPositionText(std::string& out, std::int32_t value);

std::string WholeNumberText(std::int32_t value);
std::string WholeNumberText(std::int16_t value);
std::string SignPositionText(std::int32_t value);

}  // namespace tallowmere
