#pragma once

#include <cstdint>

#include "platform/com/com_ptr.h"

namespace platform {

// One band of a raster. Its grid is read through the IRasterProps the same object answers.
struct IRasterBand : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0203);
    using base = IUnknown;

protected:
    ~IRasterBand() = default;
};

struct IRasterBandCollection : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0202);
    using base = IUnknown;

    virtual std::int32_t Count() = 0;
    // The band of that index, counted from 0.
    virtual ComPtr<IRasterBand> Item(std::int32_t index) = 0;

protected:
    ~IRasterBandCollection() = default;
};

}  // namespace platform
