/*
 * Declares the interfaces through which a map layer gives its name and a raster layer also its
 * raster.
 */
#pragma once

#include <string>

#include "platform/com/com_ptr.h"
#include "platform/raster/raster.h"

namespace platform {

struct ILayer : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0310);
    using base = IUnknown;

    virtual std::string Name() = 0;

protected:
    // Protected, so nobody can delete a layer through this interface pointer.
    ~ILayer() = default;
};

struct IRasterLayer : ILayer {
    static constexpr GUID iid = PlatformIid(0x0311);
    using base = ILayer;

    virtual ComPtr<IRaster> Raster() = 0;

protected:
    ~IRasterLayer() = default;
};

}  // namespace platform
