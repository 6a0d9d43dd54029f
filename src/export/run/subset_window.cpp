/*
 * Turns typed extent edges into a window lying on the raster's cell borders, and switches the
 * raster's properties to that window and back. SubsetWindow builds the window without changing the
 * raster; Narrow then derives the width and height from it, and Restore works from the band's
 * extent. SubsetWindow takes the lattice's corner from the same properties object that Narrow
 * changes, so it belongs before Narrow.
 */
#include "export/run/subset_window.h"

#include <cmath>

#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/geometry/pnt.h"
#include "platform/runtime/text_to_number.h"

namespace tallowmere {
namespace {

using platform::ComError;

double Quotient(double dividend, double divisor) {
    if (divisor == 0.0) throw ComError(platform::kDivisionByZero);
    const double q = dividend / divisor;
    // NaN must stop here: it would pass the callers' range checks, since every comparison with it
    // is false.
    if (!std::isfinite(q)) throw ComError(platform::kOverflow);
    return q;
}

// The whole number of cells from the origin to `value`, as a 32-bit count.
double WholeCells(double value, double origin, double cell) {
    const double cells = std::floor(Quotient(value - origin, cell));
    if (cells < -2147483648.0 || cells > 2147483647.0) throw ComError(platform::kOverflow);
    return cells;
}

}  // namespace

double SnapMinimum(double value, double origin, double cell) { return WholeCells(value, origin, cell) * cell + origin; }

// With origin 100 and cell 30, a value of 170 gives 2 whole cells, so the maximum is 3 * 30 + 100
// = 190, while SnapMinimum gives 160.
double SnapMaximum(double value, double origin, double cell) {
    return (WholeCells(value, origin, cell) + 1.0) * cell + origin;
}

std::int32_t CellCount(double span, double cell) {
    // Rounding absorbs floating-point error in the span: 2.9999999 cells count as 3, where
    // truncation would lose one.
    const double count = std::nearbyint(Quotient(span, cell));
    if (count < -2147483648.0 || count > 2147483647.0) throw ComError(platform::kOverflow);
    return static_cast<std::int32_t>(count);
}

using platform::ComPtr;

ComPtr<platform::IEnvelope> SubsetWindow(ExportDialog& dialog, SelectedRaster& grid) {
    ComPtr<platform::IEnvelope> window = platform::CreateInstance<platform::IEnvelope>(platform::Envelope::clsid);
    const double typed_xmin = platform::TextToDouble(dialog.ExtentText(ExtentBox::XMin));
    const double xmin = SnapMinimum(typed_xmin, grid.props->Extent()->XMin(), grid.band_props->MeanCellSize()->X());
    const double typed_xmax = platform::TextToDouble(dialog.ExtentText(ExtentBox::XMax));
    // Maxima are also counted from the minimum corner, which keeps both edges on one lattice.
    const double xmax = SnapMaximum(typed_xmax, grid.props->Extent()->XMin(), grid.band_props->MeanCellSize()->X());
    const double typed_ymin = platform::TextToDouble(dialog.ExtentText(ExtentBox::YMin));
    const double ymin = SnapMinimum(typed_ymin, grid.props->Extent()->YMin(), grid.band_props->MeanCellSize()->Y());
    const double typed_ymax = platform::TextToDouble(dialog.ExtentText(ExtentBox::YMax));
    const double ymax = SnapMaximum(typed_ymax, grid.props->Extent()->YMin(), grid.band_props->MeanCellSize()->Y());
    window->PutCoords(xmin, ymin, xmax, ymax);
    return window;
}

void NarrowedRaster::Narrow(platform::IEnvelope* window) {
    ComPtr<platform::IPnt> cell = band_props_->MeanCellSize();
    props_->PutWidth(CellCount(window->Width(), cell->X()));
    props_->PutHeight(CellCount(window->Height(), cell->Y()));
    props_->PutExtent(window);
}

void NarrowedRaster::Restore() {
    // The extent goes back first, because the height and width below are computed from it.
    props_->PutExtent(band_props_->Extent().Get());
    ComPtr<platform::IEnvelope> extent = props_->Extent();
    ComPtr<platform::IPnt> cell = band_props_->MeanCellSize();
    props_->PutHeight(CellCount(extent->Height(), cell->Y()));
    props_->PutWidth(CellCount(extent->Width(), cell->X()));
}

}  // namespace tallowmere
