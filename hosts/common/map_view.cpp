/*
 * Turns device pixels into map coordinates and keeps the last rubber band drawn. The view owns the
 * one ViewGeometry and the transformation holds a reference to it, so SetGeometry takes effect at
 * the next ToMapPoint. That reference also means no pixel may be converted after the view is gone.
 */
#include "hosts/common/map_view.h"

#include "platform/com/host_call.h"
#include "platform/geometry/envelope.h"
#include "platform/geometry/point.h"

namespace host {

// Rows count down from the top while map y grows upward, so y is subtracted from ymax. In a 400 ×
// 300 view of (0, 0)–(800, 600) a pixel spans 2 units, and pixel (100, 50) gives (200, 500).
platform::ComPtr<platform::IPoint> DisplayTransformation::ToMapPoint(std::int32_t x, std::int32_t y) {
    platform::HostCall("IDisplayTransformation.ToMapPoint");
    const double per_column = (geometry_.xmax - geometry_.xmin) / geometry_.width;
    const double per_row = (geometry_.ymax - geometry_.ymin) / geometry_.height;
    platform::ComPtr<platform::IPoint> point = platform::NewPoint();
    point->PutCoords(geometry_.xmin + x * per_column, geometry_.ymax - y * per_row);
    return point;
}

ScreenDisplay::ScreenDisplay(const ViewGeometry& geometry)
    : transformation_(platform::MakeObject<host::DisplayTransformation>(geometry)) {}

platform::ComPtr<platform::IDisplayTransformation> ScreenDisplay::DisplayTransformation() {
    platform::HostCall("IDisplay.DisplayTransformation");
    return transformation_;
}

void ScreenDisplay::DrawRubberBand(double x1, double y1, double x2, double y2) {
    platform::HostCall("IScreenDisplay.DrawRubberBand");
    band_ = RubberBand{true, x1, y1, x2, y2};
}

// Drops only the flag; the corners stay, so LastRubberBand still tells where the band was.
void ScreenDisplay::EraseRubberBand() {
    platform::HostCall("IScreenDisplay.EraseRubberBand");
    band_.drawn = false;
}

ActiveView::ActiveView() : display_(platform::MakeObject<host::ScreenDisplay>(geometry_)) {}

platform::ComPtr<platform::IScreenDisplay> ActiveView::ScreenDisplay() {
    platform::HostCall("IActiveView.ScreenDisplay");
    return display_;
}

platform::ComPtr<platform::IEnvelope> ActiveView::Extent() {
    platform::HostCall("IActiveView.Extent");
    platform::ComPtr<platform::IEnvelope> extent = platform::NewEnvelope();
    if (!empty_) extent->PutCoords(geometry_.xmin, geometry_.ymin, geometry_.xmax, geometry_.ymax);
    return extent;
}

const RubberBand& ActiveView::LastRubberBand() const { return display_->LastRubberBand(); }

}  // namespace host
