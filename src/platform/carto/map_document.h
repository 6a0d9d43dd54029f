#pragma once

#include "platform/carto/application.h"
#include "platform/carto/display.h"
#include "platform/carto/layer.h"
#include "platform/com/com_ptr.h"

namespace platform {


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
