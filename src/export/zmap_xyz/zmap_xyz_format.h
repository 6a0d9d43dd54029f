#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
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
// blank, then its ZMAP value text, a null cell the null text; written once its cell is read.
class ZmapXyzFormat {
public:
    static constexpr OuterLoop kOuter = OuterLoopOf(kZmapXyzFormat);
    using Output = StreamOutput;
    static constexpr bool kStamped = true;

    static constexpr std::string_view kNullText = kZmapNullText;
    // A coordinate's ZMAP value text and its blank: at most 16 characters, copied as 16.
    static constexpr std::size_t kCoordinateRoom = 16;
    // The easting and the northing, each with its blank, copied as 16 bytes; the value's text;
    // the line end.
    static constexpr std::size_t kCellTextRoom = 2 * kCoordinateRoom + NumberTextRoom(kFileDecimalSeparator) + 1;

    void ReadHeader(SelectedRaster& grid, const StampTexts& stamp, bool subset);
    void WriteHeader(Output& out) const;
    void StartCells(SelectedRaster& grid);
    const NullCells& Nulls() const noexcept { return nulls_; }
    // A column's cells share one easting and a row's one northing: each northing of the block's
    // rows is made here once, each easting once for the cells of a batch that share it.
    void StartBlock(const BlockPlace& place);
    char* WriteTexts(char* out, std::span<const double> values, const WalkPosition& first, const BlockPlace& place,
                     std::span<char*> ends) const noexcept {
        const NullTest null = nulls_.Test();
        CoordinateText easting;
        std::int32_t easting_column = -1;
        WalkPosition cell = first;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::int32_t column = place.left + cell.outer;
            if (column != easting_column) {
                easting = TextOf(column * cell_width_ + east_offset_);
                easting_column = column;
            }
            out = CopyCoordinate(out, easting);
            out = CopyCoordinate(out, northings_[static_cast<std::size_t>(cell.inner)]);
            const double value = values[i];
            if (null.IsNull(value)) [[unlikely]] {
                std::memcpy(out, kNullText.data(), kNullText.size());
                out += kNullText.size();
            } else {
                out = WriteZmapValueText(out, value, kFileDecimalSeparator);
            }
            *out++ = '\n';
            ends[i] = out;
            if (++cell.inner == place.height) {
                cell.inner = 0;
                ++cell.outer;
            }
        }
        return out;
    }
    // Every cell is a line of its own.
    void WriteLines(Output& out, const CellTexts& texts) {
        const char* line_start = texts.text;
        for (const char* end : texts.ends) {
            out.Write({line_start, end});
            line_start = end;
        }
    }

private:
    struct CoordinateText {
        char text[NumberTextRoom(kFileDecimalSeparator) + 1];
        std::size_t size;
    };
    static CoordinateText TextOf(double coordinate) noexcept {
        CoordinateText text;
        char* end = WriteZmapValueText(text.text, coordinate, kFileDecimalSeparator);
        *end++ = ' ';
        text.size = static_cast<std::size_t>(end - text.text);
        return text;
    }
    static char* CopyCoordinate(char* out, const CoordinateText& text) noexcept {
        std::memcpy(out, text.text, kCoordinateRoom);
        return out + text.size;
    }

    StampTexts stamp_;
    double xmin_ = 0.0, ymin_ = 0.0, cell_width_ = 0.0, cell_height_ = 0.0;  // the lower-left corner

    // Read by the texts' workers.
    NullCells nulls_;
    double east_offset_ = 0.0;
    double north_offset_ = 0.0;
    std::vector<CoordinateText> northings_;  // by row of the block
};

inline constexpr ExportSettingsFor<ZmapXyzFormat> kZmapXyzExport{{
    .subset = false,
    .filter = kDatFilter,
    .suggested_file_name = "QuillZMapXYZ.dat",
    .fallback_path = "C:\\temp\\QuillZMapXYZ.dat",
    .not_raster_message = kSelectOneRasterLayer,
    .error_report = {"", "  "},
    .subset_progress_message = {},
}};

inline constexpr ExportSettingsFor<ZmapXyzFormat> kZmapXyzSubsetExport{{
    .subset = true,
    .filter = kDatFilter,
    .suggested_file_name = "QuillZMapXYZ.dat",
    .fallback_path = "C:\\temp\\QuillZMapXYZ.dat",
    .not_raster_message = kSelectARasterLayer,
    .error_report = kNumberLineThenDescription,
    .subset_progress_message = "Exporting a xyz subset...",
}};

}  // namespace tallowmere
