#pragma once

#include "platform/com/com_ptr.h"

namespace platform {

// What every shape answers: whether it holds coordinates at all.
struct IGeometry : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0100);
    using base = IUnknown;

    virtual bool IsEmpty() = 0;
    // Forgets the coordinates; the shape is empty afterwards.
    virtual void SetEmpty() = 0;

protected:
    ~IGeometry() = default;
};

}  // namespace platform
