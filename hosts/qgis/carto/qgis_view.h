#pragma once

#include <qgsrubberband.h>

#include <QPointer>

#include <cstdint>
#include <memory>

#include "platform/carto/display.h"
#include "platform/com/com_object.h"

namespace qgishost {

struct QgisContext;

// The canvas's pixel-to-map transform, in the selected layer's coordinates (see MapFrame).
class DisplayTransformation final : public platform::ComObject<platform::IDisplayTransformation> {
public:
    explicit DisplayTransformation(std::shared_ptr<const QgisContext> context) : context_(std::move(context)) {}
    platform::ComPtr<platform::IPoint> ToMapPoint(std::int32_t x, std::int32_t y) override;

private:
    std::shared_ptr<const QgisContext> context_;
};

// The canvas as a screen display. The rubber band is a QgsRubberBand on the canvas: the
// rectangle is given in the selected layer's coordinates and drawn where the canvas shows them,
// its edges followed point by point when the canvas is in another coordinate system.
class ScreenDisplay final : public platform::ComObject<platform::IScreenDisplay> {
public:
    explicit ScreenDisplay(std::shared_ptr<const QgisContext> context);
    ~ScreenDisplay() override;

    platform::ComPtr<platform::IDisplayTransformation> DisplayTransformation() override;
    void DrawRubberBand(double x1, double y1, double x2, double y2) override;
    void EraseRubberBand() override;

    // The rubber band on the canvas, or null while none has been drawn; for the tests.
    const QgsRubberBand* RubberBand() const { return band_.data(); }

private:
    std::shared_ptr<const QgisContext> context_;
    platform::ComPtr<platform::IDisplayTransformation> transformation_;
    QPointer<QgsRubberBand> band_;  // the canvas deletes its items when it goes
};

// The canvas as the document's active view: its visible extent in the selected layer's
// coordinates.
class ActiveView final : public platform::ComObject<platform::IActiveView> {
public:
    explicit ActiveView(std::shared_ptr<const QgisContext> context);

    platform::ComPtr<platform::IScreenDisplay> ScreenDisplay() override;
    platform::ComPtr<platform::IEnvelope> Extent() override;

    qgishost::ScreenDisplay& Display() { return *display_; }

private:
    std::shared_ptr<const QgisContext> context_;
    platform::ComPtr<qgishost::ScreenDisplay> display_;
};

}  // namespace qgishost
