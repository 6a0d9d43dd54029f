#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/number_text/number_text.h"
#include "export/run/cell_walk.h"
#include "export/run/export_run.h"
#include "export/run/output_files.h"

namespace tallowmere {

// The ZMAP grid ("ZMAP GRID"): a stamp and a header, then the grid's nodes column by column,
// each column from its top row down, written through a text stream, each line ending in a line
// feed.
//
// The stamp, five comment lines: "!", "! FILE NAME : " and the layer's name, the creation date
// and time, "!". The header, five lines: "@", the name (commas as blanks: commas separate the
// line's fields) and " HEADER, GRID, 5"; the field width 15, the null text, an empty field, 7
// decimals and the first column 1; the rows, the columns and the centres of the outer cells
// (x west, x east, y south, y north); the cell width and two zero fields; "@". Numbers are double
// texts.
//
// The nodes: five to a line, each a blank and its ZMAP value text, a null cell the null text;
// every column starts on a line of its own.
class ZmapGridFormat {
public:
    static constexpr OuterLoop kOuter = OuterLoop::Columns;
    static constexpr bool kStamped = true;

    static constexpr std::string_view kNullText = "0.10000000E+31";
    static constexpr CellTextForm kNodeText{CellTextForm::Number::ZmapValue, kNullText, CellTextForm::Blank::Before};

    void ReadHeader(GridViews& grid, const StampTexts& stamp, bool subset);
    void Open(const std::string& path) { out_.Create(path); }
    void WriteHeader();
    void StartCells(GridViews& grid) { null_ = NullTest(grid.band_props->NoDataValue().ToDouble()); }
    void StartBlock() { nodes_in_line_ = 0; }
    void Cell(double value, std::int32_t, std::int32_t row, const BlockPlace& place) {
        line_values_[nodes_in_line_++] = value;
        if (nodes_in_line_ == kNodesPerLine || row == place.height - 1) WriteLine();
    }
    void Close() { out_.Close(); }
    void PrintDueLines() noexcept {}  // every line is written as soon as it is due
    void Release() noexcept { out_.Release(); }
    void Discard() noexcept { out_.Discard(); }

private:
    static constexpr int kNodesPerLine = 5;

    void WriteLine() {
        line_.Clear();
        AppendCellTexts(line_, {line_values_, static_cast<std::size_t>(nodes_in_line_)}, kNodeText, null_);
        line_.Append('\n');
        nodes_in_line_ = 0;
        out_.Write(line_.View());
    }

    StampTexts stamp_;
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;  // centres of the outer cells
    double cell_width_ = 0.0;

    StreamOutput out_;
    NullTest null_{0.0};
    double line_values_[kNodesPerLine] = {};
    int nodes_in_line_ = 0;
    TextLine line_;
};

inline constexpr FormatExport<ZmapGridFormat> kZmapGridExport{{
    .subset = false,
    .filter = kDatFilter,
    .suggested_file_name = "QuillZMapZ.dat",
    .fallback_path = "C:\\temp\\QuillZMapZ.dat",
    .not_raster_message = kSelectOneRasterLayer,
    .error_report = kNumberLineThenDescription,
    .subset_progress_message = {},
}};

inline constexpr FormatExport<ZmapGridFormat> kZmapGridSubsetExport{{
    .subset = true,
    .filter = kDatFilter,
    .suggested_file_name = "QuillZMapZ.dat",
    .fallback_path = "C:\\temp\\QuillZMapZ.dat",
    .not_raster_message = kSelectOneRasterLayer,
    .error_report = kNumberLineThenDescription,
    .subset_progress_message = "Exporting Zmap Z subset...",
}};

}  // namespace tallowmere
