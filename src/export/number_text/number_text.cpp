/*
 * Turns doubles, whole numbers, dates and times into text, either at a pointer the caller supplies
 * or at the end of a string. The double and ZMAP functions hand the digit work to the internal
 * writers. For batches of cells, WriteCellTexts passes through two layers that turn the run-time
 * form into template arguments, ending in one loop that writes the texts back to back. Pointer
 * writers return the end of what they wrote, which is where the next text starts.
 */
#include "export/number_text/number_text.h"

#include <array>
#include <cassert>
#include <cstring>

#include "export/number_text/internal/digit_writing.h"
#include "export/number_text/internal/double_text.h"
#include "export/number_text/internal/text_assembly.h"
#include "export/number_text/internal/zmap_value_text.h"
#include "platform/com/com_error.h"

namespace tallowmere {
namespace {

using Blank = CellTextForm::Blank;

// The writer, the blank's side and the recording of ends are template arguments, so the loop
// doesn't test them per cell. Nothing here checks the room at p; the caller must supply it.
template <auto kWriteNumber, Blank kBlank, bool kEnds>
char* WriteBatch(char* p, std::span<const double> values, std::string_view null_text, NullTest null, char** ends) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if constexpr (kBlank == Blank::Before) *p++ = ' ';
        const double value = values[i];
        // The null test comes first, so NaN and infinities become the null text and don't reach
        // the number writer.
        if (null.IsNull(value)) {
            std::memcpy(p, null_text.data(), null_text.size());
            p += null_text.size();
        } else {
            p = kWriteNumber(p, value, kFileDecimalSeparator);
        }
        if constexpr (kBlank == Blank::After) *p++ = ' ';
        // Stored after a trailing blank, so that blank counts: "5 " written at p gives p + 2.
        if constexpr (kEnds) ends[i] = p;
    }
    return p;
}

template <auto kWriteNumber, bool kEnds>
char* WriteBatchOf(char* out, std::span<const double> values, const CellTextForm& form, NullTest null, char** ends) {
    if (form.blank == Blank::Before) {
        return WriteBatch<kWriteNumber, Blank::Before, kEnds>(out, values, form.null_text, null, ends);
    }
    return WriteBatch<kWriteNumber, Blank::After, kEnds>(out, values, form.null_text, null, ends);
}

// The writers inline into the batch's loop, with the file's separator as a constant.
template <bool kEnds>
char* WriteAnyBatch(char* out, std::span<const double> values, const CellTextForm& form, NullTest null, char** ends) {
    // A cell has 50 bytes of room, so a null text of at most 48 still fits with its blank.
    assert(form.null_text.size() < NumberTextRoom(kFileDecimalSeparator));
    switch (form.number) {
        case CellTextForm::Number::ZmapValue:
            return WriteBatchOf<&number_text::WriteZmapValue, kEnds>(out, values, form, null, ends);
        case CellTextForm::Number::Double:
            return WriteBatchOf<&number_text::WriteDouble, kEnds>(out, values, form, null, ends);
    }
    // Reached only if form.number holds none of the enumerators; nothing is written then.
    return out;
}

void RequireWithin(int value, int lowest, int highest) {
    if (value < lowest || value > highest) throw platform::ComError(platform::kInvalidProcedureCall);
}

}  // namespace

char* WriteDoubleText(char* out, double value, std::string_view decimal_separator) {
    return number_text::WriteDouble(out, value, decimal_separator);
}

void AppendDoubleText(std::string& out, double value, std::string_view decimal_separator) {
    number_text::AppendWritten(out, decimal_separator,
                               [&](char* at) { return WriteDoubleText(at, value, decimal_separator); });
}

std::string DoubleText(double value, std::string_view decimal_separator) {
    std::string text;
    AppendDoubleText(text, value, decimal_separator);
    return text;
}

char* WriteZmapValueText(char* out, double value, std::string_view decimal_separator) {
    return number_text::WriteZmapValue(out, value, decimal_separator);
}

void AppendWholeNumberText(std::string& out, std::int32_t value) {
    // The longest text, "-2147483648", takes 11 characters.
    std::array<char, 12> text;
    char* p = text.data();
    auto magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *p++ = '-';
        // Unsigned arithmetic wraps: -5 was cast to 4294967291, and 0 minus that is 5. Negating
        // the signed value could overflow.
        magnitude = 0U - magnitude;  // also right for the most negative value
    }
    p = number_text::WriteUnsigned(p, magnitude);
    out.append(text.data(), static_cast<std::size_t>(p - text.data()));
}

void AppendWholeNumberText(std::string& out, std::int16_t value) {
    // The cast selects the 32-bit overload; without it this function would call itself without
    // end.
    AppendWholeNumberText(out, static_cast<std::int32_t>(value));
}

void AppendSignPositionText(std::string& out, std::int32_t value) {
    if (value >= 0) out.push_back(' ');
    AppendWholeNumberText(out, value);
}

void AppendDateText(std::string& out, const CalendarDate& date, const platform::UserLocale& locale) {
    // All three checks precede the first append, so a field out of range leaves out unchanged.
    RequireWithin(date.year, 0, 9999);
    RequireWithin(date.month, 1, 12);
    RequireWithin(date.day, 1, 31);
    out.append(locale.month_abbreviations[static_cast<std::size_t>(date.month - 1)]);
    // Exactly enough for the longest case: two blanks, a two-digit day and a four-digit year.
    std::array<char, 8> text;
    char* p = text.data();
    *p++ = ' ';
    p = number_text::WriteUnsigned(p, static_cast<std::uint32_t>(date.day));
    *p++ = ' ';
    const auto year = static_cast<std::uint32_t>(date.year);
    // Year 987 splits into 9 and 87 and is written "0987". p stays at the year's start, hence p +
    // 4 below.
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

char* WriteCellTexts(char* out, std::span<const double> values, const CellTextForm& form, NullTest null) {
    return WriteAnyBatch<false>(out, values, form, null, nullptr);
}

char* WriteCellTexts(char* out, std::span<const double> values, const CellTextForm& form, NullTest null,
                     std::span<char*> ends) {
    // The loop stores ends[i] for each value without a bounds check, so the lengths must match.
    assert(ends.size() == values.size());
    return WriteAnyBatch<true>(out, values, form, null, ends.data());
}

}  // namespace tallowmere
