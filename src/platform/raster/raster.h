#pragma once

#include <cstdint>

#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/geometry/pnt.h"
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

// A raster's cells as its properties (IRasterProps) currently describe them: Width columns by
// Height rows covering Extent. The same object answers IRasterProps and IRasterBandCollection.
struct IRaster : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0200);
    using base = IUnknown;

    // A pixel block of size->X() columns by size->Y() rows, in the raster's pixel type.
    virtual ComPtr<IPixelBlock> CreatePixelBlock(IPnt* size) = 0;
    // Fills the whole block with the cells whose top-left one is the cell at column
    // top_left->X(), row top_left->Y() of the raster.
    virtual void Read(IPnt* top_left, IPixelBlock* block) = 0;

protected:
    ~IRaster() = default;
};

}  // namespace platform
