#pragma once

#include <cstdint>

#include "platform/com/com_ptr.h"

namespace platform {

struct IDocument;

struct IApplication : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0301);
    using base = IUnknown;

    virtual ComPtr<IDocument> Document() = 0;
    // The handle of the application's main window.
    virtual std::int32_t hWnd() = 0;

protected:
    ~IApplication() = default;
};

struct IDocument : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0302);
    using base = IUnknown;

    virtual ComPtr<IApplication> Parent() = 0;

protected:
    ~IDocument() = default;
};

}  // namespace platform
