/*
 * Maps a GDAL cell type to the platform's pixel type and the type to read it in; GdalRasterSource
 * takes its CellType and its read buffer's type from the result.
 */
#include "hosts/cli/gdal/gdal_cell_layout.h"

namespace cli {

std::optional<CellLayout> CellLayoutOf(GDALDataType type, bool signed_byte) {
    using platform::PixelType;
    switch (type) {
        case GDT_Byte: return signed_byte ? CellLayout{PixelType::Char, GDT_Byte} : CellLayout{PixelType::UChar, GDT_Byte};
#if GDAL_VERSION_NUM >= GDAL_COMPUTE_VERSION(3, 7, 0)
        // GDT_Int8 exists only from GDAL 3.7 on, so without the guard older headers would not
        // compile.
        case GDT_Int8: return CellLayout{PixelType::Char, GDT_Int8};
#endif
        case GDT_UInt16: return CellLayout{PixelType::UShort, GDT_UInt16};
        case GDT_Int16: return CellLayout{PixelType::Short, GDT_Int16};
        // The platform's ULong and Long stand for 32-bit cells here, whatever the width of the
        // compiler's long.
        case GDT_UInt32: return CellLayout{PixelType::ULong, GDT_UInt32};
        case GDT_Int32: return CellLayout{PixelType::Long, GDT_Int32};
        case GDT_UInt64: return CellLayout{PixelType::UInt64, GDT_UInt64};
        case GDT_Int64: return CellLayout{PixelType::Int64, GDT_Int64};
        case GDT_Float32: return CellLayout{PixelType::Float, GDT_Float32};
        case GDT_Float64: return CellLayout{PixelType::Double, GDT_Float64};
        // A float holds integers exactly up to 2^24, enough for 16-bit parts; 32-bit parts need
        // the doubles used for GDT_CInt32 below.
        case GDT_CInt16: return CellLayout{PixelType::Complex, GDT_CFloat32};
        case GDT_CFloat32: return CellLayout{PixelType::Complex, GDT_CFloat32};
        case GDT_CInt32: return CellLayout{PixelType::DComplex, GDT_CFloat64};
        case GDT_CFloat64: return CellLayout{PixelType::DComplex, GDT_CFloat64};
        default: return std::nullopt;
    }
}

}  // namespace cli
