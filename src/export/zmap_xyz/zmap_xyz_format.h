#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/number_text/number_text.h"
#include "export/run/cell_walk.h"
#include "export/run/export_run.h"
#include "export/run/output_files.h"

namespace tallowmere {

// The ZMAP point file ("ZMAP XYZ"): a stamp and a header, then one line per cell, column by
// column, each column from its top row down, written through a text stream, each line ending in
// a line feed.
//
// The stamp, five comment lines: "!", "!     FILE NAME :  " and the layer's name, the creation
// date and time, "!". The header: "@", the name (commas as blanks: commas separate the line's
// fields) and " HEADER", the DATA kind, 80 and 1; one line for each of the three fields
// (X (EASTING), Y (NORTHING), Z VALUE) with its column, its place in the line, its width 15 and
// 5 decimals and the null value; "@".
//
// A cell's line: the easting and the northing of the cell's centre, each a ZMAP value text and a
// blank, then its ZMAP value text, a null cell the null text.
class ZmapXyzFormat {
public:
    static constexpr OuterLoop kOuter = OuterLoop::Columns;
    static constexpr bool kStamped = true;

    static constexpr std::string_view kNullText = "0.10000000E+31";

    void ReadHeader(GridViews& grid, const StampTexts& stamp, bool subset);
    void Open(const std::string& path) { out_.Create(path); }
    void WriteHeader();
    void StartCells(GridViews& grid);
    void StartBlock() {}
    void Cell(double value, std::int32_t column, std::int32_t row, const BlockPlace& place) {
        WriteLine(value, place.left + column, row, place.height);
    }
    void Close() { out_.Close(); }
    void PrintDueLines() noexcept {}  // every line is written as soon as it is due
    void Release() noexcept { out_.Release(); }
    void Discard() noexcept { out_.Discard(); }

private:
    // The line of the cell at column `column` (from the west edge) and row `row` (from the north
    // edge) of a grid `rows` rows high. A column's cells share one easting and a row's one
    // northing, so each text is made once and written again for the cells that share it.
    void WriteLine(double value, std::int32_t column, std::int32_t row, std::int32_t rows) {
        // The line begins with the easting and its blank, and keeps them from one cell of a
        // column to the next.
        if (column != easting_column_) {
            line_.Clear();
            AppendZmapValueText(line_, column * cell_width_ + east_offset_, kFileDecimalSeparator);
            line_.Append(' ');
            easting_size_ = line_.Size();
            easting_column_ = column;
        }
        if (rows != northing_rows_) {
            northings_.assign(static_cast<std::size_t>(rows), std::string());
            northing_rows_ = rows;
        }
        std::string& northing = northings_[static_cast<std::size_t>(row)];
        if (northing.empty()) {
            AppendZmapValueText(northing, (rows - 1 - row) * cell_height_ + north_offset_, kFileDecimalSeparator);
            northing += ' ';
        }

        line_.Truncate(easting_size_);
        line_.Append(northing);
        if (null_.IsNull(value)) {
            line_.Append(kNullText);
        } else {
            AppendZmapValueText(line_, value, kFileDecimalSeparator);
        }
        line_.Append('\n');
        out_.Write(line_.View());
    }

    StampTexts stamp_;
    double xmin_ = 0.0, ymin_ = 0.0, cell_width_ = 0.0, cell_height_ = 0.0;  // the lower-left corner

    StreamOutput out_;
    NullTest null_{0.0};
    double east_offset_ = 0.0;
    double north_offset_ = 0.0;
    std::int32_t easting_column_ = -1;
    std::size_t easting_size_ = 0;  // of the easting and its blank at the line's start
    std::int32_t northing_rows_ = 0;
    std::vector<std::string> northings_;  // by row, each with its blank, made when first needed
    TextLine line_;
};

inline constexpr FormatExport<ZmapXyzFormat> kZmapXyzExport{{
    .subset = false,
    .filter = kDatFilter,
    .suggested_file_name = "QuillZMapXYZ.dat",
    .fallback_path = "C:\\temp\\QuillZMapXYZ.dat",
    .not_raster_message = kSelectOneRasterLayer,
    .error_report = {"", "  "},
    .subset_progress_message = {},
}};

inline constexpr FormatExport<ZmapXyzFormat> kZmapXyzSubsetExport{{
    .subset = true,
    .filter = kDatFilter,
    .suggested_file_name = "QuillZMapXYZ.dat",
    .fallback_path = "C:\\temp\\QuillZMapXYZ.dat",
    .not_raster_message = kSelectARasterLayer,
    .error_report = kNumberLineThenDescription,
    .subset_progress_message = "Exporting a xyz subset...",
}};

}  // namespace tallowmere
