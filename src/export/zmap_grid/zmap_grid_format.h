#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "export/number_text/number_text.h"
#include "export/number_text/text_line.h"
#include "export/run/null_value.h"
#include "export/run/stamp.h"

namespace tallowmere {

// The values a ZMAP grid file's stamp and header are made of.
struct ZmapGridHeader {
    std::string layer_name;
    std::string date_text;
    std::string time_text;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;  // centres of the outer cells
    double cell_width = 0.0;
};

// Writes the five stamp lines and the five header lines, one Write each, ending in a line feed.
template <class Stream>
void WriteZmapGridHeader(Stream& out, const ZmapGridHeader& h) {
    std::string line;
    auto emit = [&] {
        line += '\n';
        out.Write(line);
        line.clear();
    };
    line = "!";
    emit();
    line = "! FILE NAME : " + h.layer_name;
    emit();
    line = "! FORMATTED FILE CREATION DATE: " + h.date_text;
    emit();
    line = "! FORMATTED FILE CREATION TIME: " + h.time_text;
    emit();
    line = "!";
    emit();
    line = "@" + ZmapHeaderName(h.layer_name) + " HEADER, GRID, 5";
    emit();
    line = "15 , 0.10000000E+31,  , 7 , 1";
    emit();
    AppendWholeNumberText(line, h.rows);
    line += ", ";
    AppendWholeNumberText(line, h.columns);
    for (double corner : {h.x1, h.x2, h.y1, h.y2}) {
        line += ", ";
        AppendDoubleText(line, corner, kFileDecimalSeparator);
    }
    emit();
    AppendDoubleText(line, h.cell_width, kFileDecimalSeparator);
    line += ", 0. , 0.";
    emit();
    line = "@";
    emit();
}

// Writes the nodes of a column five to a line, each a blank and its value text, every column
// starting on a line of its own. A line's values are gathered first and their texts written one
// after another: each text is a long chain of dependent steps, and with nothing between them the
// processor works on the next while the last is still under way.
template <class Stream>
class ZmapNodeWriter {
public:
    ZmapNodeWriter(Stream& out, NullTest null) : out_(out), null_(null) {}

    void StartBlock() { nodes_in_line_ = 0; }

    // The cell of row `row` of a column of `rows` rows.
    void Cell(double value, std::int32_t row, std::int32_t rows) {
        line_values_[nodes_in_line_++] = value;
        if (nodes_in_line_ == kNodesPerLine || row == rows - 1) WriteLine();
    }

private:
    static constexpr int kNodesPerLine = 5;

    void WriteLine() {
        line_.Clear();
        char* p = line_.Room(kNodesPerLine * (1 + number_text::NumberTextRoom(kFileDecimalSeparator)) + 1);
        for (int i = 0; i < nodes_in_line_; ++i) {
            *p++ = ' ';
            const double value = line_values_[i];
            if (null_.IsNull(value)) {
                std::memcpy(p, kZmapNullText.data(), kZmapNullText.size());
                p += kZmapNullText.size();
            } else {
                p = WriteZmapValueText(p, value, kFileDecimalSeparator);
            }
        }
        *p++ = '\n';
        line_.Commit(p);
        nodes_in_line_ = 0;
        out_.Write(line_.View());
    }

    Stream& out_;
    NullTest null_;
    double line_values_[kNodesPerLine] = {};
    int nodes_in_line_ = 0;
    TextLine line_;
};

}  // namespace tallowmere
