/*
 * Converts canvas pixels and the canvas's visible area into the coordinates of the selected layer.
 * The constructor decides once whether a transform is needed and keeps it in to_layer_; both
 * conversions return canvas coordinates directly when it is empty. With a transform, a single
 * point that cannot be converted is an error, while the extent tolerates such points as long as
 * one succeeds.
 */
#include "hosts/qgis/carto/map_frame.h"

#include <qgsexception.h>
#include <qgsmapcanvas.h>
#include <qgsmaplayer.h>
#include <qgsmaptopixel.h>

#include <QPolygonF>

#include <string>

#include "platform/com/com_error.h"

namespace qgishost {
namespace {

// Each edge of the visible area is followed in this many steps when it is brought into another
// system, where straight edges may come out curved.
constexpr int kEdgeSteps = 20;

std::string CrsName(const QgsCoordinateReferenceSystem& crs) {
    const QString id = crs.authid();
    return (id.isEmpty() ? crs.description() : id).toStdString();
}

QgsMapCanvas& Canvas(QgsMapCanvas* canvas) {
    if (canvas == nullptr) throw platform::ComError(platform::E_FAIL, "The map canvas is gone.");
    return *canvas;
}

}  // namespace

// Canvas() throws on null before the initialiser of crs_ dereferences canvas_, so canvas_ must
// stay declared ahead of crs_.
MapFrame::MapFrame(QgsMapCanvas* canvas, const QgsMapLayer* selected_layer)
    : canvas_(&Canvas(canvas)), crs_(canvas_->mapSettings().destinationCrs()) {
    if (selected_layer == nullptr || !selected_layer->crs().isValid()) return;
    // The transform takes crs_ as its source while it still holds the canvas's system; the
    // assignment below then replaces it with the layer's.
    if (crs_.isValid() && selected_layer->crs() != crs_) {
        to_layer_.emplace(crs_, selected_layer->crs(), canvas_->mapSettings().transformContext());
    }
    crs_ = selected_layer->crs();
}

QgsPointXY MapFrame::ToMapPoint(int x, int y) const {
    const QgsPointXY on_canvas = canvas_->mapSettings().mapToPixel().toMapCoordinates(x, y);
    if (!to_layer_) return on_canvas;
    try {
        return to_layer_->transform(on_canvas);
    } catch (const QgsCsException& error) {
        throw platform::ComError(platform::E_FAIL,
                                 "The point under the mouse has no place in the layer's coordinate "
                                 "system (" +
                                     CrsName(crs_) + "): " + error.what().toStdString());
    }
}

QgsRectangle MapFrame::VisibleExtent() const {
    const QgsMapSettings& settings = canvas_->mapSettings();
    const QgsRectangle extent = settings.visibleExtent();
    if (extent.isEmpty()) return QgsRectangle();
    const bool rotated = settings.rotation() != 0.0;
    if (!rotated && !to_layer_) return extent;
    const QPolygonF outline = settings.visiblePolygon();
    if (!to_layer_) return QgsRectangle(outline.boundingRect());

    QgsRectangle brought;
    // An inverted rectangle lets the first combined point set all four bounds; starting from zeros
    // would pull the origin into the result.
    brought.setMinimal();
    bool any = false;
    for (int corner = 0; corner < outline.size(); ++corner) {
        const QPointF from = outline[corner];
        const QPointF to = outline[(corner + 1) % outline.size()];
        // Step 0 is the corner itself and step 19 lies at 0.95 of the edge; the end corner comes
        // from the next edge, so four corners give 80 points without repeats.
        for (int step = 0; step < kEdgeSteps; ++step) {
            const QPointF point = from + (to - from) * (static_cast<double>(step) / kEdgeSteps);
            try {
                brought.combineExtentWith(to_layer_->transform(QgsPointXY(point)));
                any = true;
            } catch (const QgsCsException&) {
                // A point outside the layer's system; the others still bound the view.
            }
        }
    }
    if (!any) {
        throw platform::ComError(
            platform::E_FAIL, "The visible map has no place in the layer's coordinate system (" + CrsName(crs_) + ").");
    }
    return brought;
}

}  // namespace qgishost
