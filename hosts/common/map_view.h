#pragma once

#include <cstdint>

#include "platform/carto/display.h"
#include "platform/com/com_object.h"

namespace host {

// Where a view's map lies on its device: `width` × `height` pixels showing the map rectangle
// (xmin, ymin)–(xmax, ymax), pixel rows counted from the top.
struct ViewGeometry {
    std::int32_t width = 800;
    std::int32_t height = 600;
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 800.0;
    double ymax = 600.0;
};

// The rubber band as a screen display last drew it.
struct RubberBand {
    bool drawn = false;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

class DisplayTransformation final : public platform::ComObject<platform::IDisplayTransformation> {
public:
    explicit DisplayTransformation(const ViewGeometry& geometry) : geometry_(geometry) {}
    platform::ComPtr<platform::IPoint> ToMapPoint(std::int32_t x, std::int32_t y) override;

private:
    const ViewGeometry& geometry_;
};

class ScreenDisplay final : public platform::ComObject<platform::IScreenDisplay> {
public:
    explicit ScreenDisplay(const ViewGeometry& geometry);

    platform::ComPtr<platform::IDisplayTransformation> DisplayTransformation() override;
    void DrawRubberBand(double x1, double y1, double x2, double y2) override;
    void EraseRubberBand() override;

    const RubberBand& LastRubberBand() const { return band_; }

private:
    platform::ComPtr<platform::IDisplayTransformation> transformation_;
    RubberBand band_;
};

class ActiveView final : public platform::ComObject<platform::IActiveView> {
public:
    ActiveView();

    platform::ComPtr<platform::IScreenDisplay> ScreenDisplay() override;
    platform::ComPtr<platform::IEnvelope> Extent() override;

    void SetGeometry(const ViewGeometry& geometry) { geometry_ = geometry; }
    const ViewGeometry& Geometry() const { return geometry_; }
    const RubberBand& LastRubberBand() const;
    // A view whose visible extent is empty (nothing shown yet).
    void SetEmpty(bool empty) { empty_ = empty; }

private:
    ViewGeometry geometry_;
    bool empty_ = false;
    platform::ComPtr<host::ScreenDisplay> display_;
};

}  // namespace host
