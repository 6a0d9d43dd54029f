#pragma once

#include <string>
#include <string_view>

namespace tallowmere::testing_reference {

// The number texts as the C library's printf makes them (exact and correctly rounded in glibc),
// reshaped where the texts differ from printf: no minus sign on a zero, and the decimal separator
// in place of the point.
std::string PrintfDoubleText(double value, std::string_view decimal_separator);
std::string PrintfZmapValueText(double value, std::string_view decimal_separator);

}  // namespace tallowmere::testing_reference
