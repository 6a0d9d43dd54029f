/*
 * Builds date and time texts in a small stack buffer and appends them to the caller's string. Each
 * append checks all of its fields before it touches the string, so a field out of range throws
 * with the string unchanged; the same checks keep the digits within the buffer.
 */
#include <array>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/number_text.h"
#include "platform/com/com_error.h"

namespace tallowmere {
namespace {

void RequireWithin(int value, int lowest, int highest) {
    if (value < lowest || value > highest) throw platform::ComError(platform::kInvalidProcedureCall);
}

}  // namespace

void AppendDateText(std::string& out, const CalendarDate& date, const platform::UserLocale& locale) {
    RequireWithin(date.year, 0, 9999);
    RequireWithin(date.month, 1, 12);
    RequireWithin(date.day, 1, 31);
    out.append(locale.month_abbreviations[static_cast<std::size_t>(date.month - 1)]);
    // Full at the longest: a blank, two digits of day, a blank and four digits of year.
    std::array<char, 8> text;
    char* p = text.data();
    *p++ = ' ';
    p = number_text::WriteUnsigned(p, static_cast<std::uint32_t>(date.day));
    *p++ = ' ';
    const auto year = static_cast<std::uint32_t>(date.year);
    // Two pairs keep the leading zeros: year 987 is written as 09 and 87. WriteTwoDigits does not
    // move p, hence the p + 4 in the length below.
    number_text::WriteTwoDigits(p, year / 100);
    number_text::WriteTwoDigits(p + 2, year % 100);
    out.append(text.data(), static_cast<std::size_t>(p + 4 - text.data()));
}

void AppendTimeText(std::string& out, const ClockTime& time) {
    RequireWithin(time.hour, 0, 23);
    RequireWithin(time.minute, 0, 59);
    std::array<char, 8> text;
    char* p = number_text::WriteUnsigned(text.data(), static_cast<std::uint32_t>(time.hour));
    *p++ = ':';
    number_text::WriteTwoDigits(p, static_cast<std::uint32_t>(time.minute));
    out.append(text.data(), static_cast<std::size_t>(p + 2 - text.data()));
}

std::string DateText(const CalendarDate& date, const platform::UserLocale& locale) {
    std::string text;
    AppendDateText(text, date, locale);
    return text;
}

std::string TimeText(const ClockTime& time) {
    std::string text;
    AppendTimeText(text, time);
    return text;
}

}  // namespace tallowmere
