#pragma once

#include <string>
#include <string_view>

#include "export/number_text/text_assembly.h"
#include "export/number_text/text_line.h"
#include "platform/runtime/user_locale.h"

namespace tallowmere {

// The ZMAP value text: a value below zero as "-d.dddddddE+XX" (7 decimals), any other as
// "d.ddddddddE+XX" (8 decimals), so both take 14 characters; the mantissa correctly rounded from
// the exact value (ties to even), the exponent in two digits, three from 100 on (15 characters).
// Zero and negative zero give "0.00000000E+00"; NaN gives "NAN", infinities "INF" and "-INF".
// Written at `out`, which has number_text::NumberTextRoom(decimal_separator) bytes of room; returns
// the text's end.
char* WriteZmapValueText(char* out, double value, std::string_view decimal_separator);

void AppendZmapValueText(std::string& out, double value, std::string_view decimal_separator);

inline void AppendZmapValueText(TextLine& line, double value, std::string_view decimal_separator) {
    line.Commit(
        WriteZmapValueText(line.Room(number_text::NumberTextRoom(decimal_separator)), value, decimal_separator));
}

std::string ZmapValueText(double value,
                          std::string_view decimal_separator = platform::CurrentUserLocale().decimal_separator);

}  // namespace tallowmere
