#pragma once

#include <string_view>

namespace platform {

// The runtime's conversion of a text to a double with the user's decimal separator. Blanks
// around the number are ignored; a sign, digits, at most one decimal separator and an optional
// exponent make a number. Anything else, the empty text among them, raises error 13 "Type
// mismatch"; a number beyond the range of a double raises error 6 "Overflow".
double TextToDouble(std::string_view text);
double TextToDouble(std::string_view text, std::string_view decimal_separator);

}  // namespace platform
