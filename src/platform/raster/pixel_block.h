#pragma once

#include <cstdint>

#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/raster/pixel_type.h"

namespace platform {

// A rectangle of cells read from a raster: Width columns by Height rows, one plane per band.
struct IPixelBlock : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0204);
    using base = IUnknown;

    virtual std::int32_t Width() = 0;
    virtual std::int32_t Height() = 0;
    virtual std::int32_t PlaneCount() = 0;

protected:
    ~IPixelBlock() = default;
};

struct IPixelBlock3 : IPixelBlock {
    static constexpr GUID iid = PlatformIid(0x0205);
    using base = IPixelBlock;

    virtual platform::PixelType PixelType(std::int32_t plane) = 0;
    // The cell at column x and row y of the block, row 0 being the top row, as a Variant of the
    // block's pixel type (a complex cell gives its real part). A cell that lies outside the
    // raster's source gives the band's NoDataValue instead.
    virtual Variant GetVal(std::int32_t plane, std::int32_t x, std::int32_t y) = 0;

protected:
    ~IPixelBlock3() = default;
};

}  // namespace platform
