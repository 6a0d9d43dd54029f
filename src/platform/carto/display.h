#pragma once

#include <cstdint>

#include "platform/com/com_ptr.h"
#include "platform/geometry/envelope.h"
#include "platform/geometry/point.h"

namespace platform {

struct IDisplayTransformation : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0330);
    using base = IUnknown;

    // The map point under the device pixel (x, y).
    virtual ComPtr<IPoint> ToMapPoint(std::int32_t x, std::int32_t y) = 0;

protected:
    ~IDisplayTransformation() = default;
};

struct IDisplay : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0331);
    using base = IUnknown;

    virtual ComPtr<IDisplayTransformation> DisplayTransformation() = 0;

protected:
    ~IDisplay() = default;
};

// The display of a map view on screen. Besides its transformation it draws the rubber band of a
// feedback, in map units; a host shows it however its canvas does.
struct IScreenDisplay : IDisplay {
    static constexpr GUID iid = PlatformIid(0x0332);
    using base = IDisplay;

    virtual void DrawRubberBand(double x1, double y1, double x2, double y2) = 0;
    virtual void EraseRubberBand() = 0;

protected:
    ~IScreenDisplay() = default;
};

struct IActiveView : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0333);
    using base = IUnknown;

    virtual ComPtr<IScreenDisplay> ScreenDisplay() = 0;
    // The visible extent, in map units.
    virtual ComPtr<IEnvelope> Extent() = 0;

protected:
    ~IActiveView() = default;
};

}  // namespace platform
