#pragma once

#include <optional>
#include <string>

#include "export/run/cell_walk.h"
#include "export/run/grid_views.h"
#include "export/run/output_files.h"
#include "export/run/stamp.h"
#include "export/zmap_grid/zmap_grid_format.h"

namespace tallowmere {

// A ZMAP grid export: its header values, file and cell writer, as the export run drives them.
class ZmapGridJob {
public:
    static constexpr OuterLoop kOuter = OuterLoop::Columns;
    static constexpr bool kStamped = true;

    void ReadHeader(GridViews& grid, const StampTexts& stamp);
    void Open(const std::string& path) { out_.Create(path); }
    void WriteHeader() { WriteZmapGridHeader(out_, header_); }
    void StartCells(GridViews& grid) { nodes_.emplace(out_, NullTest(grid.band_props->NoDataValue().ToDouble())); }
    void StartBlock() { nodes_->StartBlock(); }
    void Cell(double value, std::int32_t, std::int32_t row, const BlockPlace& place) { nodes_->Cell(value, row, place.height); }
    void Close() { out_.Close(); }
    void PrintDueLines() noexcept {}  // every line is written as soon as it is due
    void Release() noexcept { out_.Release(); }
    void Discard() noexcept { out_.Discard(); }

private:
    ZmapGridHeader header_;
    StreamOutput out_;
    std::optional<ZmapNodeWriter<StreamOutput>> nodes_;
};

}  // namespace tallowmere
