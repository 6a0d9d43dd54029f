#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/com/variant.h"

namespace platform {

// The type of a raster's cells. The codes 0 to 12 are the host's classic ones; Int64 and UInt64
// are this platform's own. The packed types U1, U2 and U4 are held one cell to a byte.
enum class PixelType : std::int32_t {
    U1 = 0,
    U2 = 1,
    U4 = 2,
    UChar = 3,
    Char = 4,
    UShort = 5,
    Short = 6,
    ULong = 7,
    Long = 8,
    Float = 9,
    Double = 10,
    Complex = 11,   // single-precision (real, imaginary) pair
    DComplex = 12,  // double-precision (real, imaginary) pair
    Int64 = 13,
    UInt64 = 14,
};

// The bytes one cell takes in a pixel block and in a source's window.
std::size_t PixelByteSize(PixelType type) noexcept;

// The Variant type a cell of this pixel type reads as. A complex cell reads as its real part.
VarType PixelVarType(PixelType type) noexcept;

// A short name for messages: "UChar", "Double", ...
const char* PixelTypeName(PixelType type) noexcept;

// The no-data value of a band that declares none: a value that no cell of the type can hold
// once read as a double, so that no real cell is ever taken for no data. Integer types get a
// value below their range, Float and Complex one below the single-precision range, Double and
// DComplex NaN, which equals nothing.
double UnholdableNoData(PixelType type) noexcept;

}  // namespace platform
