#pragma once

#include "platform/com/com_ptr.h"
#include "platform/geometry/pnt.h"
#include "platform/raster/pixel_block.h"

namespace platform {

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
