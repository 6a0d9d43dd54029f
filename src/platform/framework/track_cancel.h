#pragma once

#include "platform/com/unknown.h"

namespace platform {

// Lets a long run ask whether the user has cancelled it.
struct ITrackCancel : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0401);
    using base = IUnknown;

    // False once the user has cancelled. A host may keep its windows responsive while asked.
    virtual bool Continue() = 0;
    virtual void Cancel() = 0;
    virtual void Reset() = 0;

protected:
    ~ITrackCancel() = default;
};

}  // namespace platform
