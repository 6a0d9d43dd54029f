#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/user_locale.h"

namespace tallowmere {

// The double text: the value rounded to 15 significant digits, written as printf's "%.15G" writes
// it (fixed notation while the rounded value's decimal exponent e is -4 <= e < 15, otherwise
// "d.dddE+XX"; trailing zeros and a bare separator dropped), with the given decimal separator.
// Zero and negative zero give "0"; NaN gives "NAN", infinities "INF" and "-INF".
void AppendDoubleText(std::string& out, double value, std::string_view decimal_separator);

// The single text: the value first rounded to single precision, then written as the double text
// with 7 significant digits ("%.7G", fixed notation while -4 <= e < 7). A value beyond the single
// range becomes "INF" or "-INF".
void AppendSingleText(std::string& out, double value, std::string_view decimal_separator);

std::string DoubleText(double value,
                       std::string_view decimal_separator = platform::CurrentUserLocale().decimal_separator);
std::string SingleText(double value,
                       std::string_view decimal_separator = platform::CurrentUserLocale().decimal_separator);

}  // namespace tallowmere
