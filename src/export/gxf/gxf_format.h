#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "export/number_text/number_text.h"
#include "export/number_text/text_line.h"
#include "export/run/null_value.h"

namespace tallowmere {

// The values of a GXF file's keyword header.
struct GxfHeader {
    std::string title;
    std::int32_t points = 0;  // per row
    std::int32_t rows = 0;
    double point_separation = 0.0;
    double row_separation = 0.0;
    double x_origin = 0.0;  // centre of the upper-left cell, the grid's first point
    double y_origin = 0.0;
};

// Writes the nineteen header lines; the file adds each line's CR LF. `-2` after "#SENSE" is
// printed as a number, which puts a blank behind it.
template <class File>
void WriteGxfHeader(File& out, const GxfHeader& h) {
    std::string text;
    auto whole = [&](std::int32_t value) {
        text.clear();
        AppendWholeNumberText(text, value);
        out.PrintLine(text);
    };
    auto real = [&](double value) {
        text.clear();
        AppendDoubleText(text, value, kFileDecimalSeparator);
        out.PrintLine(text);
    };
    out.PrintLine("#TITLE");
    out.PrintLine(h.title);
    out.PrintLine("#POINTS");
    whole(h.points);
    out.PrintLine("#ROWS");
    whole(h.rows);
    out.PrintLine("#PTSEPARATION");
    real(h.point_separation);
    out.PrintLine("#RWSEPARATION");
    real(h.row_separation);
    out.PrintLine("#XORIGIN");
    real(h.x_origin);
    out.PrintLine("#YORIGIN");
    real(h.y_origin);
    out.PrintLine("#SENSE");
    out.PrintNumber(-2);
    out.PrintLine("#DUMMY");
    out.PrintLine(kGxfNullText);
    out.PrintLine("#GRID");
}

// Gathers the points of a row into lines: a line is printed once it is longer than 65
// characters, and at the row's last point. Points are taken a few at a time and their texts
// written one after another, so that the processor overlaps their long chains of steps; when a
// run fails inside a row, PrintDueLines prints the lines that the points taken so far made due.
template <class File>
class GxfPointWriter {
public:
    GxfPointWriter(File& out, NullTest null) : out_(out), null_(null) {}

    void Clear() {
        line_.Clear();
        pending_ = 0;
    }

    void Point(double value, bool last_of_row) {
        pending_values_[pending_++] = value;
        if (pending_ == kPointsAtATime || last_of_row) WritePending(last_of_row);
    }

    // The lines due by the 65-character rule among the points taken; the points after the last
    // of them stay unprinted, as the row they belong to is not complete.
    void PrintDueLines() { WritePending(false); }

private:
    static constexpr int kPointsAtATime = 8;

    void WritePending(bool ends_row) {
        const std::size_t room = number_text::NumberTextRoom(kFileDecimalSeparator) + 1;  // a text and its blank
        for (int i = 0; i < pending_; ++i) {
            char* p = line_.Room(room);
            const double value = pending_values_[i];
            if (null_.IsNull(value)) {
                std::memcpy(p, kGxfNullText.data(), kGxfNullText.size());
                p += kGxfNullText.size();
            } else {
                p = WriteDoubleText(p, value, kFileDecimalSeparator);
            }
            *p++ = ' ';
            line_.Commit(p);
            if (line_.Size() > 65 || (ends_row && i == pending_ - 1)) {
                try {
                    out_.PrintLine(line_.View());
                } catch (...) {
                    pending_ = 0;  // a print that fails leaves no point for PrintDueLines to print again
                    throw;
                }
                line_.Clear();
            }
        }
        pending_ = 0;
    }

    File& out_;
    NullTest null_;
    double pending_values_[kPointsAtATime] = {};
    int pending_ = 0;
    TextLine line_;
};

}  // namespace tallowmere
