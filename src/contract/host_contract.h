#pragma once

#include <string_view>

#include "platform/com/guid.h"

// What a host may rely on of the add-in without including any of its code: the library to
// load, the button's class to create through the library's entry points, and the texts of the
// boxes that a host tells apart from failures.
namespace tallowmere {

// The in-process server's file name; a host finds it in a library folder of its own choosing.
inline constexpr std::string_view kAddInLibraryName = "libtallowmere.so";

// The button's class, by identifier and by programmatic identifier.
inline constexpr platform::GUID kClsTallowmere{
    0x6a3c1f0e, 0x52b4, 0x4c8e, {0x9d, 0x71, 0x2f, 0x0b, 0x8e, 0x4a, 0x9c, 0x13}};
inline constexpr const char* kClsTallowmereProgId = "Tallowmere.clsTallowmere";

// The box an export shows when the raster's cells are complex numbers. It is a warning, not a
// failure: the export goes on and writes the cells' real parts.
inline constexpr std::string_view kComplexCellsWarning = "Complex grid values are not supported!";

}  // namespace tallowmere
