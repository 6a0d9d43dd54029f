#pragma once

#include <cstdint>

#include "platform/carto/display.h"
#include "platform/carto/layer.h"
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

// A map document: the layer highlighted in its table of contents, and its active view.
struct IMxDocument : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0320);
    using base = IUnknown;

    // The layer highlighted in the table of contents, or empty.
    virtual ComPtr<ILayer> SelectedLayer() = 0;
    virtual ComPtr<IActiveView> ActiveView() = 0;

protected:
    ~IMxDocument() = default;
};

}  // namespace platform
