#pragma once

#include <cstdint>

#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/geometry/envelope.h"
#include "platform/geometry/pnt.h"
#include "platform/raster/pixel_type.h"

namespace platform {

// The grid of a raster or of a band. On a raster, putting Width, Height and Extent changes what
// later reads deliver; a band's properties describe its source and do not change.
struct IRasterProps : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0201);
    using base = IUnknown;

    virtual std::int32_t Width() = 0;
    virtual void PutWidth(std::int32_t columns) = 0;
    virtual std::int32_t Height() = 0;
    virtual void PutHeight(std::int32_t rows) = 0;
    // A new envelope each time; changing it changes nothing else.
    virtual ComPtr<IEnvelope> Extent() = 0;
    virtual void PutExtent(IEnvelope* extent) = 0;
    // A double Variant; for the Int64 and UInt64 cell types, a Variant of that type when the
    // no-data value is a whole number the type holds, so that it compares with the cells exactly.
    virtual Variant NoDataValue() = 0;
    // X the cell width, Y the cell height, in map units.
    virtual ComPtr<IPnt> MeanCellSize() = 0;
    virtual platform::PixelType PixelType() = 0;

protected:
    ~IRasterProps() = default;
};

}  // namespace platform
