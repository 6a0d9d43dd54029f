/*
 * Writes a run of cell values as texts laid end to end, each with one blank before or after it and
 * a fixed text in place of a null cell's number. The blank's side, the number kind and the
 * recording of ends are settled once per call and become template arguments, so the loop over the
 * cells tests none of them.
 */
#include <cstring>

#include "export/number_text/number_text.h"

namespace tallowmere {
namespace {

using Blank = CellTextForm::Blank;

template <auto kWriteNumber, Blank kBlank, bool kEnds>
char* WriteBatch(char* p, std::span<const double> values, std::string_view null_text, NullTest null, char** ends) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if constexpr (kBlank == Blank::Before) *p++ = ' ';
        const double value = values[i];
        // The null text is copied as it stands and bypasses the number writer: WriteDoubleText
        // would turn -1e32 into -1E+32.
        if (null.IsNull(value)) {
            std::memcpy(p, null_text.data(), null_text.size());
            p += null_text.size();
        } else {
            p = kWriteNumber(p, value, kFileDecimalSeparator);
        }
        if constexpr (kBlank == Blank::After) *p++ = ' ';
        // An end lies behind the trailing blank where there is one: the null text "-1e32" with
        // Blank::After gives ends[0] = out + 6 for the first cell.
        if constexpr (kEnds) ends[i] = p;
    }
    return p;
}

template <auto kWriteNumber, bool kEnds>
char* WriteBatchOf(char* out, std::span<const double> values, const CellTextForm& form, NullTest null, char** ends) {
    if (form.blank == Blank::Before) return WriteBatch<kWriteNumber, Blank::Before, kEnds>(out, values, form.null_text, null, ends);
    return WriteBatch<kWriteNumber, Blank::After, kEnds>(out, values, form.null_text, null, ends);
}

template <bool kEnds>
char* WriteAnyBatch(char* out, std::span<const double> values, const CellTextForm& form, NullTest null, char** ends) {
    // The copy of the null text has no bound of its own, so the text must stay shorter than the
    // room of one number.
    assert(form.null_text.size() < NumberTextRoom(kFileDecimalSeparator));
    switch (form.number) {
        case CellTextForm::Number::ZmapValue: return WriteBatchOf<WriteZmapValueText, kEnds>(out, values, form, null, ends);
        case CellTextForm::Number::Double: return WriteBatchOf<WriteDoubleText, kEnds>(out, values, form, null, ends);
    }
    return out;
}

}  // namespace

char* WriteCellTexts(char* out, std::span<const double> values, const CellTextForm& form, NullTest null) {
    return WriteAnyBatch<false>(out, values, form, null, nullptr);
}

char* WriteCellTexts(char* out, std::span<const double> values, const CellTextForm& form, NullTest null,
                     std::span<char*> ends) {
    assert(ends.size() == values.size());
    return WriteAnyBatch<true>(out, values, form, null, ends.data());
}

}  // namespace tallowmere
