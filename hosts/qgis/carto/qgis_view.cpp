/*
 * Serves the add-in's view of the canvas: pixel conversion, visible extent and the rubber band.
 * ActiveView owns a ScreenDisplay, which owns a DisplayTransformation, and all three share one
 * QgisContext. Conversions and drawing take a new MapFrame per call, while the rubber band is
 * created on the first draw and reused afterwards.
 */
#include "hosts/qgis/carto/qgis_view.h"

#include <qgsgeometry.h>
#include <qgsmapcanvas.h>
#include <qgsrubberband.h>

#include <QColor>

#include "hosts/qgis/carto/map_frame.h"
#include "hosts/qgis/carto/qgis_application.h"
#include "platform/com/host_call.h"
#include "platform/geometry/envelope.h"
#include "platform/geometry/point.h"

namespace qgishost {
namespace {

// Steps along each edge of the rubber band when it is drawn in another coordinate system.
constexpr int kEdgeSteps = 32;

// MapFrame's constructor raises ComError when the canvas is gone, so callers can use the canvas
// once they have a frame.
MapFrame FrameOf(const QgisContext& context) { return MapFrame(context.canvas.data(), context.CurrentLayer()); }

// The rectangle's outline in its own coordinates, each edge cut into `steps` pieces.
QgsPolygonXY Outline(double x1, double y1, double x2, double y2, int steps) {
    const QgsPointXY corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    QgsPolylineXY ring;
    for (int corner = 0; corner < 4; ++corner) {
        const QgsPointXY& from = corners[corner];
        const QgsPointXY& to = corners[(corner + 1) % 4];
        // Each edge leaves out its end point, which the next edge adds as its start. With the
        // closing point below, 1 step gives 5 points and 32 steps give 129.
        for (int step = 0; step < steps; ++step) {
            const double t = static_cast<double>(step) / steps;
            ring.append(QgsPointXY(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t));
        }
    }
    ring.append(corners[0]);
    return QgsPolygonXY{ring};
}

}  // namespace

platform::ComPtr<platform::IPoint> DisplayTransformation::ToMapPoint(std::int32_t x, std::int32_t y) {
    platform::HostCall("IDisplayTransformation.ToMapPoint");
    const QgsPointXY at = FrameOf(*context_).ToMapPoint(x, y);
    platform::ComPtr<platform::IPoint> point = platform::NewPoint();
    point->PutCoords(at.x(), at.y());
    return point;
}

// transformation_ reads the member context_, not the moved-from parameter, so context_ must stay
// declared first.
ScreenDisplay::ScreenDisplay(std::shared_ptr<const QgisContext> context)
    : context_(std::move(context)), transformation_(platform::MakeObject<qgishost::DisplayTransformation>(context_)) {}

// If the canvas has already deleted the band, the QPointer is null and the delete does nothing.
ScreenDisplay::~ScreenDisplay() { delete band_.data(); }

platform::ComPtr<platform::IDisplayTransformation> ScreenDisplay::DisplayTransformation() {
    platform::HostCall("IDisplay.DisplayTransformation");
    return transformation_;
}

void ScreenDisplay::DrawRubberBand(double x1, double y1, double x2, double y2) {
    platform::HostCall("IScreenDisplay.DrawRubberBand");
    const MapFrame frame = FrameOf(*context_);
    if (band_.isNull()) {
        band_ = new QgsRubberBand(context_->canvas.data(), QgsWkbTypes::PolygonGeometry);
        band_->setStrokeColor(QColor(214, 39, 40));
        band_->setFillColor(QColor(214, 39, 40, 48));
        band_->setWidth(2);
    }
    // Straight edges can curve under reprojection, so they are subdivided only then; otherwise the
    // corners are enough.
    const QgsGeometry rectangle =
        QgsGeometry::fromPolygonXY(Outline(x1, y1, x2, y2, frame.Reprojects() ? kEdgeSteps : 1));
    // The points are in the frame's system; passing it along lets QGIS bring them into the
    // canvas's own.
    band_->setToGeometry(rectangle, frame.Crs());
    band_->show();
}

void ScreenDisplay::EraseRubberBand() {
    platform::HostCall("IScreenDisplay.EraseRubberBand");
    // Clears the shape but keeps the item and its colours for the next draw.
    if (!band_.isNull()) band_->reset(QgsWkbTypes::PolygonGeometry);
}

ActiveView::ActiveView(std::shared_ptr<const QgisContext> context)
    : context_(std::move(context)), display_(platform::MakeObject<qgishost::ScreenDisplay>(context_)) {}

platform::ComPtr<platform::IScreenDisplay> ActiveView::ScreenDisplay() {
    platform::HostCall("IActiveView.ScreenDisplay");
    return display_;
}

platform::ComPtr<platform::IEnvelope> ActiveView::Extent() {
    platform::HostCall("IActiveView.Extent");
    const QgsRectangle visible = FrameOf(*context_).VisibleExtent();
    platform::ComPtr<platform::IEnvelope> extent = platform::NewEnvelope();
    // While the canvas shows nothing, the envelope is returned just as NewEnvelope made it.
    if (!visible.isEmpty()) {
        extent->PutCoords(visible.xMinimum(), visible.yMinimum(), visible.xMaximum(), visible.yMaximum());
    }
    return extent;
}

}  // namespace qgishost
