#pragma once

#include <string>
#include <string_view>

#include "export/number_text/text_assembly.h"
#include "export/number_text/text_line.h"
#include "platform/runtime/user_locale.h"

namespace tallowmere {

// The double text: the value rounded to 15 significant digits, written as printf's "%.15G" writes
// it (fixed notation while the rounded value's decimal exponent e is -4 <= e < 15, otherwise
// "d.dddE+XX"; trailing zeros and a bare separator dropped), with the given decimal separator.
// Zero and negative zero give "0"; NaN gives "NAN", infinities "INF" and "-INF".
// Written at `out`, which has number_text::NumberTextRoom(decimal_separator) bytes of room; returns
// the text's end.
char* WriteDoubleText(char* out, double value, std::string_view decimal_separator);

// The single text: the value first rounded to single precision, then written as the double text
// with 7 significant digits ("%.7G", fixed notation while -4 <= e < 7). A value beyond the single
// range becomes "INF" or "-INF".
char* WriteSingleText(char* out, double value, std::string_view decimal_separator);

void AppendDoubleText(std::string& out, double value, std::string_view decimal_separator);
void AppendSingleText(std::string& out, double value, std::string_view decimal_separator);

inline void AppendDoubleText(TextLine& line, double value, std::string_view decimal_separator) {
    line.Commit(WriteDoubleText(line.Room(number_text::NumberTextRoom(decimal_separator)), value, decimal_separator));
}
inline void AppendSingleText(TextLine& line, double value, std::string_view decimal_separator) {
    line.Commit(WriteSingleText(line.Room(number_text::NumberTextRoom(decimal_separator)), value, decimal_separator));
}

std::string DoubleText(double value,
                       std::string_view decimal_separator = platform::CurrentUserLocale().decimal_separator);
std::string SingleText(double value,
                       std::string_view decimal_separator = platform::CurrentUserLocale().decimal_separator);

}  // namespace tallowmere
