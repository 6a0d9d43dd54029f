#include "export/gxf/gxf_format.h"

#include <algorithm>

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

namespace {

// The cells of a run from `first` that belong to a row begun before it.
std::size_t CellsOfABegunRow(const WalkPosition& first, const BlockPlace& place, std::size_t count) {
    if (first.inner == 0) return 0;
    return std::min(count, static_cast<std::size_t>(place.width - first.inner));
}

}  // namespace

char* GxfFormat::WriteTexts(char* out, std::span<const double> values, const WalkPosition& first,
                            const BlockPlace& place, std::span<char*> ends) const noexcept {
    char* const text_end = WriteCellTexts(out, values, kPointText, null_, ends);
    const std::size_t begun = CellsOfABegunRow(first, place, values.size());
    // A row that starts here starts a line with nothing carried: its lines are cut as WriteLines
    // would cut them, their ends stored over the cells' ends already read.
    std::size_t cut = begun;
    const char* line_start = begun == 0 ? out : ends[begun - 1];
    std::int32_t column = 0;
    const std::int32_t last_column = place.width - 1;
    for (std::size_t i = begun; i < ends.size(); ++i) {
        char* const end = ends[i];
        if (static_cast<std::size_t>(end - line_start) > kLongestUnprintedLine || column == last_column) {
            ends[cut++] = end;
            line_start = end;
        }
        column = column == last_column ? 0 : column + 1;
    }
    if (cut < ends.size()) ends[cut] = nullptr;
    return text_end;
}

void GxfFormat::WriteLines(const CellTexts& texts) {
    const char* line_start = texts.text;
    const std::size_t begun = CellsOfABegunRow(texts.first, texts.place, texts.ends.size());
    // The rest of a row begun before: its lines depend on what the row carries.
    std::int32_t column = texts.first.inner;
    const std::int32_t last_column = texts.place.width - 1;
    for (std::size_t i = 0; i < begun; ++i) {
        const char* const end = texts.ends[i];
        const std::size_t length = carry_.Size() + static_cast<std::size_t>(end - line_start);
        if (length > kLongestUnprintedLine || column == last_column) {
            out_.PrintLine(carry_.Complete({line_start, end}));
            line_start = end;
        }
        ++column;
    }
    // The lines the worker cut, of rows that start here.
    for (std::size_t i = begun; i < texts.ends.size() && texts.ends[i] != nullptr; ++i) {
        out_.PrintLine(carry_.Complete({line_start, texts.ends[i]}));
        line_start = texts.ends[i];
    }
    carry_.Keep({line_start, texts.text_end});
}

}  // namespace tallowmere
