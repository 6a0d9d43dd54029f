#pragma once

// The number texts: how the exports write numbers into files, and how the dialog's extent boxes
// show them.
//
// Every text has exactly the digits of correct rounding (ties to even, as the C library's printf
// rounds), and the writers make one or more per cell, so the texts are most of an export's time.
// Why the common texts are fast:
// - Rounding is integer arithmetic on the double's binary mantissa and exponent, never floating
//   point and never a loop over digits. Most cells (widened floats, coordinates ending in halves
//   and quarters) have so few significant bits that one 64-bit product with a power of five and a
//   shift round them exactly, telling a tie from a near-tie by the shift's remainder. Others of
//   everyday magnitude take one exact 128-bit product; the rest a 128-bit approximation of the
//   power from a table, and the few too close to a tie for it the standard library's exact
//   conversion.
// - The power of ten of the first digit comes from one integer compare with a table entry that
//   depends on the exponent bits alone, which keeps it off the longest chain of steps of a text.
// - Nothing on the common path branches on the digits: rounding to nearest adds just under one
//   half (and one more for an odd last digit) where a branch would guess wrong half the time.
// - Digits come out of a fraction in 2^64ths two at a time, each pair from its own two
//   multiplications, so that no pair waits for another; a text's digits are put together as
//   characters in one or two registers and stored as whole words, with the separator stored
//   over the digit behind it and the rest stored again one place on.
// - The common text needs no call and few registers; what is rare (non-finite values, values with
//   many significant bits, separators of other than one character) goes out of line.
// - Texts are written straight into room the caller gives (Write... at a pointer): nothing is
//   filled, terminated or copied on the way.
// - A line's cells go as one batch (WriteCellTexts): their texts are written one after another
//   with nothing in between, so the processor works on the next text's chain of dependent steps
//   while the last one's is still under way. A batch is pure: it calls nothing of the host.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/user_locale.h"

namespace tallowmere {

// The decimal separator of every number text written into a file, whatever the user's locale:
// the files are read by other programs, which expect a point. Only what the user sees and types,
// the dialog's extent boxes, follows the locale.
inline constexpr std::string_view kFileDecimalSeparator = ".";

// The room a number text is written into with `decimal_separator`: the longest text, the bytes
// that the last whole-word store of its digits writes past it, and what a separator of more than
// one character adds.
inline constexpr std::size_t NumberTextRoom(std::string_view decimal_separator) {
    return 48 + decimal_separator.size();
}

// The double text: the value rounded to 15 significant digits, written as printf's "%.15G" writes
// it (fixed notation while the rounded value's decimal exponent e is -4 <= e < 15, otherwise
// "d.dddE+XX"; trailing zeros and a bare separator dropped), with the given decimal separator.
// Zero and negative zero give "0"; NaN gives "NAN", infinities "INF" and "-INF".
// Written at `out`, which has NumberTextRoom(decimal_separator) bytes of room; returns the text's
// end.
char* WriteDoubleText(char* out, double value, std::string_view decimal_separator);
void AppendDoubleText(std::string& out, double value, std::string_view decimal_separator);
std::string DoubleText(double value,
                       std::string_view decimal_separator = platform::CurrentUserLocale().decimal_separator);

// The text both ZMAP formats write for a null cell, in place of a ZMAP value text.
inline constexpr std::string_view kZmapNullText = "0.10000000E+31";

// The ZMAP value text: a value below zero as "-d.dddddddE+XX" (7 decimals), any other as
// "d.ddddddddE+XX" (8 decimals), so both take 14 characters; the mantissa correctly rounded from
// the exact value (ties to even), the exponent in two digits, three from 100 on (15 characters).
// Zero and negative zero give "0.00000000E+00"; NaN gives "NAN", infinities "INF" and "-INF".
// Written at `out`, which has NumberTextRoom(decimal_separator) bytes of room; returns the text's
// end.
char* WriteZmapValueText(char* out, double value, std::string_view decimal_separator);

// The whole-number text: the decimal digits, a minus sign in front of a negative number, no
// blanks and no grouping.
void AppendWholeNumberText(std::string& out, std::int32_t value);
void AppendWholeNumberText(std::string& out, std::int16_t value);

// The sign-position text: the whole-number text with one blank in front of a zero or positive
// number, where a minus sign would stand.
void AppendSignPositionText(std::string& out, std::int32_t value);

struct CalendarDate {
    int year;   // 0 to 9999
    int month;  // 1 (January) to 12
    int day;    // 1 to 31
};

struct ClockTime {
    int hour;    // 0 to 23
    int minute;  // 0 to 59
};

// The date text "mmm d yyyy": the locale's abbreviated month name, the day without a leading zero
// and the year in four digits. A field out of range raises error 5.
void AppendDateText(std::string& out, const CalendarDate& date, const platform::UserLocale& locale);

// The time text "h:mm": the hour of a 24-hour clock without a leading zero and the minutes in
// two digits. A field out of range raises error 5.
void AppendTimeText(std::string& out, const ClockTime& time);

// Which cell values a writer writes as its format's null text: those equal to the band's no-data
// value, and every value that is not a finite number, for which no format has a text a reader
// could parse.
class NullTest {
public:
    explicit NullTest(double no_data) : no_data_(no_data) {}
    bool IsNull(double value) const { return value == no_data_ || !std::isfinite(value); }

private:
    double no_data_;
};

// How a format writes each cell of a batch: which number text, what stands for a null cell, and
// on which side of the text its blank goes. The texts have the file's decimal separator.
struct CellTextForm {
    enum class Number { ZmapValue, Double };
    enum class Blank { Before, After };

    Number number;
    std::string_view null_text;  // no longer than a number text
    Blank blank;
};

// The room that the texts of `count` cells take, each with its blank.
inline constexpr std::size_t CellTextsRoom(std::size_t count) {
    return count * (NumberTextRoom(kFileDecimalSeparator) + 1);
}

// Writes the texts of `values`, one after another, at `out`, which has CellTextsRoom of their
// count bytes of room: for each value its blank and the null text where `null` takes the value,
// its number text otherwise. Returns the end of the last text. With `ends`, as long as `values`,
// ends[i] receives the end of the i-th text (its blank included), for formats that break their
// lines by length. Pure: calls nothing of the host, so any thread may run it.
char* WriteCellTexts(char* out, std::span<const double> values, const CellTextForm& form, NullTest null);
char* WriteCellTexts(char* out, std::span<const double> values, const CellTextForm& form, NullTest null,
                     std::span<char*> ends);

}  // namespace tallowmere
