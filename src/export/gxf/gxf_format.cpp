#include "export/gxf/gxf_format.h"

#include <array>

#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"

namespace tallowmere {

void GxfFormat::ReadHeader(GridViews& grid, const StampTexts& stamp, bool subset) {
    title_ = stamp.layer_name;
    rows_ = grid.props->Height();
    points_ = grid.props->Width();
    platform::ComPtr<platform::IPnt> cell = (subset ? grid.band_props : grid.props)->MeanCellSize();
    point_separation_ = cell->X();
    row_separation_ = cell->Y();
    platform::ComPtr<platform::IEnvelope> extent = grid.props->Extent();
    x_origin_ = extent->XMin() + point_separation_ * 0.5;
    y_origin_ = extent->YMax() - row_separation_ * 0.5;
}

void GxfFormat::WriteHeader() {
    std::string text;
    auto whole = [&](std::int32_t value) {
        text.clear();
        AppendWholeNumberText(text, value);
        out_.PrintLine(text);
    };
    auto real = [&](double value) {
        text.clear();
        AppendDoubleText(text, value, kFileDecimalSeparator);
        out_.PrintLine(text);
    };
    out_.PrintLine("#TITLE");
    out_.PrintLine(title_);
    out_.PrintLine("#POINTS");
    whole(points_);
    out_.PrintLine("#ROWS");
    whole(rows_);
    out_.PrintLine("#PTSEPARATION");
    real(point_separation_);
    out_.PrintLine("#RWSEPARATION");
    real(row_separation_);
    out_.PrintLine("#XORIGIN");
    real(x_origin_);
    out_.PrintLine("#YORIGIN");
    real(y_origin_);
    out_.PrintLine("#SENSE");
    out_.PrintNumber(-2);
    out_.PrintLine("#DUMMY");
    out_.PrintLine(kNullText);
    out_.PrintLine("#GRID");
}

// The pending points' texts go at the end of the unprinted line; then each line they make due is
// printed, and what follows the last of them stays for the next points.
void GxfFormat::WritePending(bool ends_row) {
    const std::span<const double> values(pending_values_, static_cast<std::size_t>(pending_));
    std::array<char*, kPointsAtATime> ends{};
    char* room = line_.Room(CellTextsRoom(values.size()));
    const char* line_start = line_.View().data();
    line_.Commit(WriteCellTexts(room, values, kPointText, null_, std::span(ends.data(), values.size())));
    for (int i = 0; i < pending_; ++i) {
        const char* end = ends[static_cast<std::size_t>(i)];
        const auto length = static_cast<std::size_t>(end - line_start);
        if (length > kLongestUnprintedLine || (ends_row && i == pending_ - 1)) {
            try {
                out_.PrintLine(std::string_view(line_start, length));
            } catch (...) {
                pending_ = 0;  // a print that fails leaves no point for PrintDueLines to print again
                throw;
            }
            line_start = end;
        }
    }
    line_.DropFront(static_cast<std::size_t>(line_start - line_.View().data()));
    pending_ = 0;
}

void GxfFormat::PrintDueLines() noexcept {
    try {
        WritePending(false);
    } catch (...) {
        // The file ends with the last line it could take; the report tells of the first failure.
    }
}

}  // namespace tallowmere
