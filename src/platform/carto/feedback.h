#pragma once

#include "platform/carto/display.h"
#include "platform/com/com_ptr.h"

namespace platform {

struct IDisplayFeedback : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0340);
    using base = IUnknown;

    virtual void PutDisplay(IScreenDisplay* display) = 0;
    virtual void MoveTo(IPoint* point) = 0;

protected:
    ~IDisplayFeedback() = default;
};

// A rubber-band rectangle anchored at one corner whose opposite corner follows the mouse.
struct INewEnvelopeFeedback : IDisplayFeedback {
    static constexpr GUID iid = PlatformIid(0x0341);
    using base = IDisplayFeedback;

    virtual void Start(IPoint* point) = 0;
    // Ends the rubber band: the rectangle it spanned, or empty when it never started.
    virtual ComPtr<IEnvelope> Stop() = 0;

protected:
    ~INewEnvelopeFeedback() = default;
};

struct NewEnvelopeFeedbackClass {
    static constexpr GUID clsid = PlatformIid(0x0381);
    static constexpr const char* progid = "Platform.NewEnvelopeFeedback";
};

ComPtr<INewEnvelopeFeedback> NewNewEnvelopeFeedback();

}  // namespace platform
