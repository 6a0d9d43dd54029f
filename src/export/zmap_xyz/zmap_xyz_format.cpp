/*
 * Prepares what the cell lines of a ZMAP point file need: the header text, and the offsets and
 * northing texts that WriteTexts combines into coordinates. ReadHeader comes first, since
 * StartCells derives the offsets from its corner and cell sizes, and StartBlock builds the
 * northings from those offsets.
 */
#include "export/zmap_xyz/zmap_xyz_format.h"

#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"

namespace tallowmere {

void ZmapXyzFormat::ReadHeader(SelectedRaster& grid, const StampTexts& stamp, bool) {
    stamp_ = stamp;
    platform::ComPtr<platform::IEnvelope> extent = grid.props->Extent();
    xmin_ = extent->XMin();
    ymin_ = extent->YMin();
    platform::ComPtr<platform::IPnt> cell = grid.band_props->MeanCellSize();
    cell_width_ = cell->X();
    cell_height_ = cell->Y();
}

// The ten lines, one Write each.
void ZmapXyzFormat::WriteHeader(Output& out) const {
    const std::string lines[] = {
        "!",
        "!     FILE NAME :  " + stamp_.layer_name,
        "!     FORMATTED FILE CREATION DATE:  " + stamp_.date_text,
        "!     FORMATTED FILE CREATION TIME:   " + stamp_.time_text,
        "!",
        "@" + NameAsField(stamp_.layer_name, ',') + " HEADER                    ,      DATA,      80,       1",
        " X (EASTING)         , 1, 1, 1,  1, 15, 5,  0.1000000E+31,            , 15, 5, 0",
        " Y (NORTHING)        , 2, 2, 1, 16, 30, 5,  0.1000000E+31,            , 15, 5, 0",
        " Z VALUE             , 3, 3, 1, 31, 45, 5,  0.1000000E+31,            , 15, 5, 0",
        "@",
    };
    for (const std::string& line : lines) out.Write(line + '\n');
}

void ZmapXyzFormat::StartCells(SelectedRaster& grid) {
    nulls_ = NullCells(grid.band_props->NoDataValue());
    // The centre of the lower-left cell: with xmin_ 100 and cells 10 wide it is 105, and column 3
    // then lies at 3 * 10 + 105 = 135.
    east_offset_ = cell_width_ * 0.5 + xmin_;
    north_offset_ = cell_height_ * 0.5 + ymin_;
}

void ZmapXyzFormat::StartBlock(const BlockPlace& place) {
    const auto rows = static_cast<std::size_t>(place.height);
    // A northing depends on the block only through its height, so a block as high as the last
    // keeps the texts.
    if (northings_.size() == rows) return;
    northings_.resize(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        // Row 0 is the top row, so rows count down to the offset: with 4 rows, cells 10 high and
        // ymin_ 0, row 0 gives 35 and row 3 gives 5.
        northings_[row] = TextOf(static_cast<double>(place.height - 1 - static_cast<std::int32_t>(row)) * cell_height_ +
                                 north_offset_);
    }
}

}  // namespace tallowmere
