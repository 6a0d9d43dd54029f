#pragma once

#include <qgscoordinatereferencesystem.h>
#include <qgscoordinatetransform.h>
#include <qgspointxy.h>
#include <qgsrectangle.h>

#include <optional>

class QgsMapCanvas;
class QgsMapLayer;

namespace qgishost {

// How the add-in's map units meet the canvas. The add-in works in the coordinate system of the
// selected layer, whose cells it exports; the canvas draws in its own (the project's), perhaps
// rotated. A frame is taken afresh for each call, so that it follows the current layer and the
// canvas as they are at that moment.
class MapFrame {
public:
    // The frame of `canvas` for `selected_layer` (which may be null). Raises ComError when the
    // canvas is gone.
    MapFrame(QgsMapCanvas* canvas, const QgsMapLayer* selected_layer);

    // The add-in's coordinate system: the selected layer's, or the canvas's when no layer is
    // selected or the layer has none (then nothing is transformed).
    const QgsCoordinateReferenceSystem& Crs() const noexcept { return crs_; }
    // Whether the add-in's coordinates are transformed on their way to the canvas.
    bool Reprojects() const noexcept { return to_layer_.has_value(); }

    // The point under the canvas pixel (x, y) in the add-in's coordinates: the canvas's own
    // pixel-to-map transform (rotation included), then into the layer's system. Raises ComError
    // when the point has no place in the layer's system.
    QgsPointXY ToMapPoint(int x, int y) const;

    // The canvas's visible area in the add-in's coordinates: the canvas extent itself when the
    // canvas is neither rotated nor in another system, else the bounding box of the visible
    // area's outline brought over. Empty while the canvas shows nothing. Raises ComError when no
    // point of the outline has a place in the layer's system.
    QgsRectangle VisibleExtent() const;

private:
    QgsMapCanvas* canvas_;
    QgsCoordinateReferenceSystem crs_;
    std::optional<QgsCoordinateTransform> to_layer_;  // canvas to layer, when the two differ
};

}  // namespace qgishost
