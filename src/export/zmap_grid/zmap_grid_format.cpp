/*
 * Fills the header of a ZMAP grid file in two steps: ReadHeader copies the stamp, the raster's
 * size, its corner centres and its cell width into members, and WriteHeader turns those members
 * alone into text. ReadHeader therefore has to run first, or the header shows the zeros the
 * members start with.
 */
#include "export/zmap_grid/zmap_grid_format.h"

#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"

namespace tallowmere {

void ZmapGridFormat::ReadHeader(SelectedRaster& grid, const StampTexts& stamp, bool) {
    stamp_ = stamp;
    rows_ = grid.props->Height();
    columns_ = grid.props->Width();
    // The corners are the centres of the outer cells, each read as cell size, then extent.
    const double half_width_x1 = grid.band_props->MeanCellSize()->X() * 0.5;
    // Half a cell inward from the border: an XMin of 100 with cells 10 wide gives 105, and an XMax
    // of 200 gives 195 for x2_.
    x1_ = grid.props->Extent()->XMin() + half_width_x1;
    const double half_width_x2 = grid.band_props->MeanCellSize()->X() * 0.5;
    x2_ = grid.props->Extent()->XMax() - half_width_x2;
    const double half_height_y1 = grid.band_props->MeanCellSize()->Y() * 0.5;
    y1_ = grid.props->Extent()->YMin() + half_height_y1;
    const double half_height_y2 = grid.band_props->MeanCellSize()->Y() * 0.5;
    y2_ = grid.props->Extent()->YMax() - half_height_y2;
    cell_width_ = grid.band_props->MeanCellSize()->X();
}

// The ten lines, one Write each.
void ZmapGridFormat::WriteHeader(Output& out) const {
    std::string line;
    // Ends the line, writes it and empties the buffer, so the appends that follow start a new
    // line.
    auto emit = [&] {
        line += '\n';
        out.Write(line);
        line.clear();
    };
    line = "!";
    emit();
    constexpr std::string_view kNameStamp = "! FILE NAME : ";
    // The label counts against the longest line, so the name gets what its 14 characters leave.
    line = std::string(kNameStamp) + FirstCharacters(stamp_.layer_name, kZmapLongestLine - kNameStamp.size());
    emit();
    line = "! FORMATTED FILE CREATION DATE: " + stamp_.date_text;
    emit();
    line = "! FORMATTED FILE CREATION TIME: " + stamp_.time_text;
    emit();
    line = "!";
    emit();
    line = "@" + NameAsField(FirstCharacters(stamp_.layer_name, kZmapGridLayerNameMost), ',') + " HEADER, GRID, 5";
    emit();
    line = "15 , ";
    line += kNullText;
    line += ",  , 7 , 1";
    emit();
    AppendWholeNumberText(line, rows_);
    line += ", ";
    AppendWholeNumberText(line, columns_);
    // Both x centres come before both y centres, the order the header's fields have.
    for (double corner : {x1_, x2_, y1_, y2_}) {
        line += ", ";
        AppendDoubleText(line, corner, kFileDecimalSeparator);
    }
    emit();
    AppendDoubleText(line, cell_width_, kFileDecimalSeparator);
    line += ", 0. , 0.";
    emit();
    line = "@";
    emit();
}

}  // namespace tallowmere
