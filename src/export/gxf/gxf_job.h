#pragma once

#include <optional>
#include <string>

#include "export/run/cell_walk.h"
#include "export/run/grid_views.h"
#include "export/run/output_files.h"
#include "export/run/stamp.h"
#include "export/gxf/gxf_format.h"

namespace tallowmere {

// A GXF export: a keyword header and the rows from the top down, written through the runtime's
// sequential text file.
class GxfJob {
public:
    static constexpr OuterLoop kOuter = OuterLoop::Rows;
    static constexpr bool kStamped = false;

    // The whole grid takes its cell size from the raster's properties, a subset from the band's.
    explicit GxfJob(bool subset) : subset_(subset) {}

    void ReadHeader(GridViews& grid, const StampTexts& stamp);
    void Open(const std::string& path) { out_.Create(path); }
    void WriteHeader() { WriteGxfHeader(out_, header_); }
    void StartCells(GridViews& grid) { points_.emplace(out_, NullTest(grid.band_props->NoDataValue().ToDouble())); }
    void StartBlock() { points_->Clear(); }
    void Cell(double value, std::int32_t column, std::int32_t, const BlockPlace& place) {
        points_->Point(value, column == place.width - 1);
    }
    void Close() { out_.Close(); }
    // After a failure inside a row: the lines its points had made due go into the file first.
    void PrintDueLines() noexcept;
    void Release() noexcept { out_.Release(); }
    void Discard() noexcept { out_.Discard(); }

private:
    bool subset_;
    GxfHeader header_;
    RuntimeFileOutput out_;
    std::optional<GxfPointWriter<RuntimeFileOutput>> points_;
};

}  // namespace tallowmere
