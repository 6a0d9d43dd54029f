/*
 * Gathers a raster's GXF header values, prints them, and then cuts the stream of cell texts into
 * lines. ReadHeader must run before WriteHeader, which prints only the stored fields. WriteLines
 * may get a row in several pieces, so carry_ holds the unprinted points between calls.
 */
#include "export/gxf/gxf_format.h"

#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"

namespace tallowmere {

void GxfFormat::ReadHeader(SelectedRaster& grid, const StampTexts& stamp, bool subset) {
    title_ = FirstCharacters(stamp.layer_name, kGxfTitleMost);
    rows_ = grid.props->Height();
    points_ = grid.props->Width();
    platform::ComPtr<platform::IPnt> cell = (subset ? grid.band_props : grid.props)->MeanCellSize();
    point_separation_ = cell->X();
    row_separation_ = cell->Y();
    platform::ComPtr<platform::IEnvelope> extent = grid.props->Extent();
    // Half a cell in from the corner: XMin 1000 and YMax 2000 with 10 by 10 cells give 1005 and
    // 1995.
    x_origin_ = extent->XMin() + point_separation_ * 0.5;
    y_origin_ = extent->YMax() - row_separation_ * 0.5;
}

void GxfFormat::WriteHeader(Output& out) const {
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
    out.PrintLine(title_);
    out.PrintLine("#POINTS");
    whole(points_);
    out.PrintLine("#ROWS");
    whole(rows_);
    out.PrintLine("#PTSEPARATION");
    real(point_separation_);
    out.PrintLine("#RWSEPARATION");
    real(row_separation_);
    out.PrintLine("#XORIGIN");
    real(x_origin_);
    out.PrintLine("#YORIGIN");
    real(y_origin_);
    out.PrintLine("#SENSE");
    out.PrintNumber(kSenseRowsFromTheTop);
    out.PrintLine("#DUMMY");
    out.PrintLine(kNullText);
    out.PrintLine("#GRID");
}

void GxfFormat::WriteLines(Output& out, const CellTexts& texts) {
    const char* line_start = texts.text;
    std::int32_t column = texts.first.inner;
    const std::int32_t last_column = texts.place.width - 1;
    for (const char* end : texts.ends) {
        const std::size_t length = carry_.Size() + static_cast<std::size_t>(end - line_start);
        // The limit is tested after adding a point, so lines can exceed it: null cells take six
        // characters each, ten make 60, and the eleventh makes 66 and prints.
        if (length > kLongestUnprintedLine || column == last_column) {
            out.PrintLine(carry_.Complete({line_start, end}));
            line_start = end;
        }
        column = column == last_column ? 0 : column + 1;
    }
    // Points after the last printed line wait for the next call. The test is needed because back()
    // on an empty span is undefined.
    if (!texts.ends.empty()) carry_.Keep({line_start, texts.ends.back()});
}

}  // namespace tallowmere
