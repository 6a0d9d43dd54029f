#pragma once

#include "platform/carto/layer.h"
#include "platform/com/com_ptr.h"
#include "platform/raster/raster.h"
#include "platform/raster/raster_props.h"

namespace tallowmere {

// The selected raster layer and the views of its raster that a run reads.
struct GridViews {
    platform::ComPtr<platform::ILayer> layer;
    platform::ComPtr<platform::IRaster> raster;
    platform::ComPtr<platform::IRasterProps> props;       // the raster's properties
    platform::ComPtr<platform::IRasterProps> band_props;  // the first band's properties
};

}  // namespace tallowmere
