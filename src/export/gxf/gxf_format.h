#pragma once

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

// The GXF grid ("GXF ASCII"): a keyword header, then the grid's rows from the top down, written
// through the runtime's sequential text file, each line ending in CR LF.
//
// The header, one keyword or value a line: #TITLE and the layer's name (cut to kGxfTitleMost
// characters, which GDAL's reader takes), #POINTS (per row), #ROWS,
// #PTSEPARATION and #RWSEPARATION (the cell's width and height), #XORIGIN and #YORIGIN (the
// centre of the upper-left cell, the grid's first point, where readers put it with rows from the
// top), #SENSE and -2 printed as a number (with a blank behind it), #DUMMY and the null text,
// then #GRID. Numbers are double texts.
//
// The points: each a double text and a blank, a null cell "-1e32". A line is printed once it is
// longer than 65 characters, and at the row's last point, so every row starts on a line of its
// own.
class GxfFormat {
public:
    static constexpr OuterLoop kOuter = OuterLoopOf(kGxfFormat);
    using Output = RuntimeFileOutput;
    static constexpr bool kStamped = false;

    static constexpr std::string_view kNullText = "-1e32";
    // GXF's #SENSE for points along each row from the left, the rows from the top down.
    static constexpr std::int32_t kSenseRowsFromTheTop = -2;
    static constexpr CellTextForm kPointText{CellTextForm::Number::Double, kNullText, CellTextForm::Blank::After};

    static constexpr std::size_t kCellTextRoom = CellTextsRoom(1);

    // The whole grid takes its cell size from the raster's properties, a subset from the band's.
    void ReadHeader(SelectedRaster& grid, const StampTexts& stamp, bool subset);
    void WriteHeader(Output& out) const;
    void StartCells(SelectedRaster& grid) { nulls_ = NullCells(grid.band_props->NoDataValue()); }
    const NullCells& Nulls() const noexcept { return nulls_; }
    void StartBlock(const BlockPlace&) {}
    char* WriteTexts(char* out, std::span<const double> values, const WalkPosition&, const BlockPlace&,
                     std::span<char*> ends) const noexcept {
        return WriteCellTexts(out, values, kPointText, nulls_.Test(), ends);
    }
    // Where a line ends depends on the lengths of the texts before it in its row, so the lines
    // are cut here, in the walk's order.
    void WriteLines(Output& out, const CellTexts& texts);

private:
    static constexpr std::size_t kLongestUnprintedLine = 65;

    std::string title_;
    std::int32_t points_ = 0;  // per row
    std::int32_t rows_ = 0;
    double point_separation_ = 0.0;
    double row_separation_ = 0.0;
    double x_origin_ = 0.0;
    double y_origin_ = 0.0;

    NullCells nulls_;
    LineCarry carry_;  // the row's points not yet printed
};

inline constexpr std::string_view kGxfFilter = "DATA file (*.gxf) | *.gxf";

inline constexpr ExportSettingsFor<GxfFormat> kGxfExport{{
    .subset = false,
    .filter = kGxfFilter,
    .suggested_file_name = "QuillGXF.gxf",
    .fallback_path = "C:\\temp\\QuillGXF.gxf",
    .not_raster_message = kSelectOneRasterLayer,
    .error_report = {"Grid may be too large resulting in failure\r\n", "  "},
    .subset_progress_message = {},
}};

inline constexpr ExportSettingsFor<GxfFormat> kGxfSubsetExport{{
    .subset = true,
    .filter = kGxfFilter,
    .suggested_file_name = "QuillZMapGXF.gxf",
    .fallback_path = "C:\\temp\\QuillZMapGXF.gxf",
    .not_raster_message = kSelectARasterLayer,
    .error_report = kNumberLineThenDescription,
    .subset_progress_message = "Exporting a gxf subset...",
}};

}  // namespace tallowmere
