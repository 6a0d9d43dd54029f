#pragma once

#include <string_view>

#include "platform/com/variant.h"

namespace platform {

// The runtime's conversion of a text to a double with the user's decimal separator. Blanks
// around the number are ignored; a sign, digits, at most one decimal separator and an optional
// exponent make a number. Anything else, the empty text among them, raises error 13 "Type
// mismatch"; a number beyond the range of a double raises error 6 "Overflow".
double TextToDouble(std::string_view text);
double TextToDouble(std::string_view text, std::string_view decimal_separator);

// The runtime's numeric conversion of a Variant: a text through TextToDouble with the user's
// decimal separator, anything else as Variant::ToDouble converts it.
double ValueToDouble(const Variant& value);

}  // namespace platform
