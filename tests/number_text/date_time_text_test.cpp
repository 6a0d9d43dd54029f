/*
 * Checks the date and time texts, both as whole strings and appended to a line, for the fields
 * they accept and the error they raise for the others. Expected texts are written out as literals,
 * with the month name coming from a user locale that the test passes in. The system clock is then
 * tied to the same functions by feeding its fields through them.
 */
#include <gtest/gtest.h>

#include <string>

#include "export/number_text/number_text.h"
#include "platform/com/com_error.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/user_locale.h"
#include "tests/support/number_texts.h"
#include "tests/support/test_names.h"

namespace tallowmere {
namespace {

using support::DateText;
using support::TimeText;

struct DateCase {
    CalendarDate date;
    const char* text;
};

class DateTextCases : public testing::TestWithParam<DateCase> {};

TEST_P(DateTextCases, WritesMonthDayAndYear) {
    EXPECT_EQ(DateText(GetParam().date, platform::UserLocale{}), GetParam().text);
}

// The day is written without padding and the year is filled up to four digits: {2005, 12, 1} gives
// "Dec 1 2005" and year 987 gives "0987".
INSTANTIATE_TEST_SUITE_P(Examples, DateTextCases,
                         testing::Values(DateCase{{2005, 2, 22}, "Feb 22 2005"}, DateCase{{2005, 12, 1}, "Dec 1 2005"},
                                         DateCase{{1999, 1, 31}, "Jan 31 1999"}, DateCase{{987, 7, 4}, "Jul 4 0987"}),
                         [](const testing::TestParamInfo<DateCase>& tested) {
                             // The test name comes from the expected text, so a new case needs a
                             // text of its own: googletest wants parameter names to be unique
                             // within a suite.
                             return support::NamePart(tested.param.text);
                         });

TEST(DateText, TakesTheMonthNameFromTheLocale) {
    platform::UserLocale german;
    // The month names are indexed from zero while the date counts months from one, so entry 2
    // serves month 3. The two escaped bytes are one UTF-8 letter, which must come through
    // unchanged.
    german.month_abbreviations[2] = "M\xc3\xa4r";
    EXPECT_EQ(DateText({2005, 3, 9}, german), "M\xc3\xa4r 9 2005");
}

struct TimeCase {
    ClockTime time;
    const char* text;
};

class TimeTextCases : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeTextCases, WritesHourAndTwoDigitMinutes) { EXPECT_EQ(TimeText(GetParam().time), GetParam().text); }

// Only the minutes are padded, so {9, 5} gives "9:05" and midnight gives "0:00".
INSTANTIATE_TEST_SUITE_P(Examples, TimeTextCases,
                         testing::Values(TimeCase{{9, 5}, "9:05"}, TimeCase{{14, 30}, "14:30"},
                                         TimeCase{{0, 0}, "0:00"}, TimeCase{{23, 59}, "23:59"},
                                         TimeCase{{10, 10}, "10:10"}),
                         [](const testing::TestParamInfo<TimeCase>& tested) {
                             return support::NamePart(tested.param.text);
                         });

TEST(DateTimeText, FieldOutOfRangeRaisesError5) {
    // Runs the call and turns its outcome into a number: that of the ComError, or 0 when nothing
    // is thrown. A call that wrongly succeeds therefore fails as 0 against 5, and an exception of
    // another type leaves the lambda and fails the test.
    auto error_number = [](auto&& make_text) {
        try {
            make_text();
        } catch (const platform::ComError& error) {
            return error.Number();
        }
        return 0;
    };
    const platform::UserLocale english;
    // Each call has a single field out of range, just past its limit, so a failure points to the
    // check of that field.
    EXPECT_EQ(error_number([&] { return DateText({2005, 0, 1}, english); }), 5);
    EXPECT_EQ(error_number([&] { return DateText({2005, 13, 1}, english); }), 5);
    EXPECT_EQ(error_number([&] { return DateText({2005, 1, 32}, english); }), 5);
    EXPECT_EQ(error_number([&] { return DateText({10000, 1, 1}, english); }), 5);
    EXPECT_EQ(error_number([] { return TimeText({24, 0}); }), 5);
    EXPECT_EQ(error_number([] { return TimeText({12, 60}); }), 5);
    EXPECT_EQ(error_number([] { return TimeText({-1, 0}); }), 5);
}

TEST(SystemClock, GivesFieldsTheTextsAccept) {
    const platform::LocalTime now = platform::Now();
    // A plausibility bound on the year, which relies on the machine's clock being set.
    EXPECT_GE(now.year, 2020);
    EXPECT_NO_THROW(DateText({now.year, now.month, now.day}, platform::UserLocale{}));
    EXPECT_NO_THROW(TimeText({now.hour, now.minute}));
}

TEST(DateTimeTextAppending, KeepsWhatTheLineHolds) {
    std::string line = "! FORMATTED FILE CREATION DATE: ";
    // The appending functions add no blank of their own, so the caller puts one between date and
    // time.
    AppendDateText(line, {2005, 2, 22}, platform::UserLocale{});
    line += ' ';
    AppendTimeText(line, {9, 5});
    EXPECT_EQ(line, "! FORMATTED FILE CREATION DATE: Feb 22 2005 9:05");
}

}  // namespace
}  // namespace tallowmere
