#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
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
// texts. A name longer than those lines hold for GDAL's reader is cut to fit
// (kZmapLongestLine, kZmapGridLayerNameMost).
//
// The nodes: five to a line, each a blank and its ZMAP value text, a null cell the null text;
// every column starts on a line of its own. A line is written once its last node is read.
class ZmapGridFormat {
public:
    static constexpr OuterLoop kOuter = OuterLoopOf(kZmapGridFormat);
    using Output = StreamOutput;
    static constexpr bool kStamped = true;

    static constexpr std::string_view kNullText = kZmapNullText;
    static constexpr CellTextForm kNodeText{CellTextForm::Number::ZmapValue, kNullText, CellTextForm::Blank::Before};
    // A node's blank and text, and the line end that may follow it.
    static constexpr std::size_t kCellTextRoom = CellTextsRoom(1) + 1;

    void ReadHeader(SelectedRaster& grid, const StampTexts& stamp, bool subset);
    void WriteHeader(Output& out) const;
    void StartCells(SelectedRaster& grid) { nulls_ = NullCells(grid.band_props->NoDataValue()); }
    const NullCells& Nulls() const noexcept { return nulls_; }
    void StartBlock(const BlockPlace&) {}
    char* WriteTexts(char* out, std::span<const double> values, const WalkPosition& first, const BlockPlace& place,
                     std::span<char*> ends) const noexcept {
        const NullTest null = nulls_.Test();
        // Only the end of each piece is asked for: the lines are cut there.
        ForEachLinePiece(first, values.size(), place, [&](std::size_t from, std::size_t count, bool ends_line) {
            out = WriteCellTexts(out, values.subspan(from, count), kNodeText, null);
            if (ends_line) *out++ = '\n';
            ends[from + count - 1] = out;
        });
        return out;
    }
    void WriteLines(Output& out, const CellTexts& texts) {
        const char* line_start = texts.text;
        ForEachLinePiece(texts.first, texts.ends.size(), texts.place,
                         [&](std::size_t from, std::size_t count, bool ends_line) {
                             const char* end = texts.ends[from + count - 1];
                             if (ends_line) {
                                 out.Write(carry_.Complete({line_start, end}));
                             } else {
                                 carry_.Keep({line_start, end});
                             }
                             line_start = end;
                         });
    }

private:
    static constexpr std::int32_t kNodesPerLine = 5;

    // Cuts `count` cells from `first` on into the pieces of the lines they fall into: fn(from,
    // count, ends_line) for each, ends_line when the piece's last node ends its line. Every
    // column starts a line, and a line holds five nodes or the column's last ones.
    template <class Fn>
    static void ForEachLinePiece(const WalkPosition& first, std::size_t count, const BlockPlace& place, Fn fn) {
        std::int32_t row = first.inner;
        std::size_t from = 0;
        while (from < count) {
            // The rest of a column: a line cut short before it, then whole lines, then the
            // column's last nodes or the run's.
            const auto in_column =
                static_cast<std::int32_t>(std::min(count - from, static_cast<std::size_t>(place.height - row)));
            const std::int32_t column_end = row + in_column;
            const std::int32_t cut = row % kNodesPerLine;
            if (cut != 0) {
                const std::int32_t piece = std::min(kNodesPerLine - cut, in_column);
                row += piece;
                fn(from, static_cast<std::size_t>(piece), row % kNodesPerLine == 0 || row == place.height);
                from += static_cast<std::size_t>(piece);
            }
            for (; row + kNodesPerLine <= column_end; row += kNodesPerLine, from += kNodesPerLine) {
                fn(from, std::size_t{kNodesPerLine}, true);
            }
            if (row < column_end) {
                const std::int32_t piece = column_end - row;
                row = column_end;
                fn(from, static_cast<std::size_t>(piece), row == place.height);
                from += static_cast<std::size_t>(piece);
            }
            if (row == place.height) row = 0;
        }
    }

    StampTexts stamp_;
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;  // centres of the outer cells
    double cell_width_ = 0.0;

    NullCells nulls_;
    LineCarry carry_;
};

inline constexpr ExportSettingsFor<ZmapGridFormat> kZmapGridExport{{
    .subset = false,
    .filter = kDatFilter,
    .suggested_file_name = "QuillZMapZ.dat",
    .fallback_path = "C:\\temp\\QuillZMapZ.dat",
    .not_raster_message = kSelectOneRasterLayer,
    .error_report = kNumberLineThenDescription,
    .subset_progress_message = {},
}};

inline constexpr ExportSettingsFor<ZmapGridFormat> kZmapGridSubsetExport{{
    .subset = true,
    .filter = kDatFilter,
    .suggested_file_name = "QuillZMapZ.dat",
    .fallback_path = "C:\\temp\\QuillZMapZ.dat",
    .not_raster_message = kSelectOneRasterLayer,
    .error_report = kNumberLineThenDescription,
    .subset_progress_message = "Exporting Zmap Z subset...",
}};

}  // namespace tallowmere
