#pragma once

#include <optional>
#include <string>

#include "export/run/cell_walk.h"
#include "export/run/grid_views.h"
#include "export/run/output_files.h"
#include "export/run/stamp.h"
#include "export/zmap_xyz/zmap_xyz_format.h"

namespace tallowmere {

// A ZMAP point export: one line per cell with the cell centre's easting and northing.
class ZmapXyzJob {
public:
    static constexpr OuterLoop kOuter = OuterLoop::Columns;
    static constexpr bool kStamped = true;

    void ReadHeader(GridViews& grid, const StampTexts& stamp);
    void Open(const std::string& path) { out_.Create(path); }
    void WriteHeader() { WriteZmapXyzHeader(out_, stamp_.layer_name, stamp_.date_text, stamp_.time_text); }
    void StartCells(GridViews& grid);
    void StartBlock() {}
    void Cell(double value, std::int32_t column, std::int32_t row, const BlockPlace& place) {
        lines_->Cell(value, place.left + column, row, place.height);
    }
    void Close() { out_.Close(); }
    void PrintDueLines() noexcept {}  // every line is written as soon as it is due
    void Release() noexcept { out_.Release(); }
    void Discard() noexcept { out_.Discard(); }

private:
    StampTexts stamp_;
    double xmin_ = 0.0, ymin_ = 0.0, cell_width_ = 0.0, cell_height_ = 0.0;
    StreamOutput out_;
    std::optional<ZmapXyzLineWriter<StreamOutput>> lines_;
};

}  // namespace tallowmere
