#pragma once

#include <gdal.h>

#include <optional>

#include "platform/raster/pixel_type.h"

namespace cli {

// How the cells of a GDAL band reach the platform: the platform's pixel type, and the GDAL type
// a window is read in so that its bytes are that pixel type's own. Complex cells are read as
// (real, imaginary) pairs of floats or doubles, wide enough for every integer part they hold.
struct CellLayout {
    platform::PixelType pixel_type;
    GDALDataType buffer_type;
};

// The layout for a band of `type`; `signed_byte` marks a Byte band that GDAL describes as
// signed. None for a type that holds no cells (GDT_Unknown).
std::optional<CellLayout> CellLayoutOf(GDALDataType type, bool signed_byte);

}  // namespace cli
