/*
 * Answers fixed questions about a pixel type by switching over it: its size, its Variant type, its
 * name and a no-data value outside its range. The switches have no default branch, so a compiler
 * can warn when a new enumerator is left out; the return after each one serves values that match
 * no enumerator. PixelBlock::GetVal relies on the sizes and Variant types given here matching the
 * types it loads.
 */
#include "platform/raster/pixel_type.h"

#include <cmath>
#include <limits>

namespace platform {

// A complex cell counts both of its parts, so Complex takes 2 * 4 = 8 bytes and DComplex 2 * 8 =
// 16. The 0 for an unknown type is how Describe recognises one and refuses the source.
std::size_t PixelByteSize(PixelType type) noexcept {
    switch (type) {
        case PixelType::U1:
        case PixelType::U2:
        case PixelType::U4:
        case PixelType::UChar:
        case PixelType::Char: return 1;
        case PixelType::UShort:
        case PixelType::Short: return 2;
        case PixelType::ULong:
        case PixelType::Long:
        case PixelType::Float: return 4;
        case PixelType::Double:
        case PixelType::Complex:
        case PixelType::Int64:
        case PixelType::UInt64: return 8;
        case PixelType::DComplex: return 16;
    }
    return 0;
}

// The complex types share the answer of their component, R4 or R8, because only the real part is
// handed out.
VarType PixelVarType(PixelType type) noexcept {
    switch (type) {
        case PixelType::U1:
        case PixelType::U2:
        case PixelType::U4:
        case PixelType::UChar: return VarType::UI1;
        case PixelType::Char: return VarType::I1;
        case PixelType::UShort: return VarType::UI2;
        case PixelType::Short: return VarType::I2;
        case PixelType::ULong: return VarType::UI4;
        case PixelType::Long: return VarType::I4;
        case PixelType::Float:
        case PixelType::Complex: return VarType::R4;
        case PixelType::Double:
        case PixelType::DComplex: return VarType::R8;
        case PixelType::Int64: return VarType::I8;
        case PixelType::UInt64: return VarType::UI8;
    }
    return VarType::Empty;
}

const char* PixelTypeName(PixelType type) noexcept {
    switch (type) {
        case PixelType::U1: return "U1";
        case PixelType::U2: return "U2";
        case PixelType::U4: return "U4";
        case PixelType::UChar: return "UChar";
        case PixelType::Char: return "Char";
        case PixelType::UShort: return "UShort";
        case PixelType::Short: return "Short";
        case PixelType::ULong: return "ULong";
        case PixelType::Long: return "Long";
        case PixelType::Float: return "Float";
        case PixelType::Double: return "Double";
        case PixelType::Complex: return "Complex";
        case PixelType::DComplex: return "DComplex";
        case PixelType::Int64: return "Int64";
        case PixelType::UInt64: return "UInt64";
    }
    return "unknown";
}

double UnholdableNoData(PixelType type) noexcept {
    // Just past the single-precision range yet finite, so it prints as a plain number.
    constexpr double kBelowFloat = -3.4028235e38;
    // The margin is real only in double precision: converted to float, this constant rounds back
    // to the lowest float, a value a cell can hold. Comparisons with it must therefore be made as
    // doubles.
    static_assert(kBelowFloat < -static_cast<double>(std::numeric_limits<float>::max()));

    switch (type) {
        case PixelType::U1:
        case PixelType::U2:
        case PixelType::U4:
        case PixelType::UChar:
        case PixelType::UShort:
        case PixelType::ULong:
        case PixelType::UInt64: return -1.0;
        case PixelType::Char: return -129.0;
        case PixelType::Short: return -32769.0;
        // Each signed value up to here is one below the type's minimum, as -129 is for Char, and
        // is exact in a double. For Int64 one below is not representable: doubles there are 2048
        // apart, so the next one down is -9223372036854777856.
        case PixelType::Long: return -2147483649.0;
        // The least Int64 is exactly -2^63 as a double; the next double below it is no Int64.
        case PixelType::Int64: return std::nextafter(-0x1p63, -std::numeric_limits<double>::infinity());
        case PixelType::Float:
        case PixelType::Complex: return kBelowFloat;
        // Every ordinary double is a possible cell value, so only NaN is left. A test for it needs
        // isnan, as comparing with == always fails.
        case PixelType::Double:
        case PixelType::DComplex: return std::numeric_limits<double>::quiet_NaN();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace platform
