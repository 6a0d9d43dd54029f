#pragma once

#include <string>

#include "platform/runtime/user_locale.h"

namespace tallowmere {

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

std::string DateText(const CalendarDate& date,
                     const platform::UserLocale& locale = platform::CurrentUserLocale());
std::string TimeText(const ClockTime& time);

}  // namespace tallowmere
