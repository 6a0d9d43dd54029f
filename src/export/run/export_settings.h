#pragma once

#include <string_view>

namespace tallowmere {

enum class GridFormat { ZmapGrid, ZmapXyz, Gxf };

// How an export lays out the error report's text around the error's number and description.
enum class ErrorReportLayout {
    NumberNewlineDescription,   // number, CR LF, description
    NumberBlanksDescription,    // number, two blanks, description
    GridTooLargeThenNumber,     // a fixed warning, CR LF, number, two blanks, description
};

// What sets the six exports apart from one another.
struct ExportSettings {
    GridFormat format;
    bool subset;
    std::string_view filter;
    std::string_view suggested_file_name;
    std::string_view fallback_path;
    std::string_view not_raster_message;
    ErrorReportLayout error_report;
    std::string_view subset_progress_message;  // the whole-grid exports show the block message
};

inline constexpr std::string_view kDatFilter = "DATA file (*.dat) | *.dat";
inline constexpr std::string_view kGxfFilter = "DATA file (*.gxf) | *.gxf";
inline constexpr std::string_view kSelectOneRasterLayer = "You must select one raster layer!";
inline constexpr std::string_view kSelectARasterLayer = "You must select a raster layer";

inline constexpr ExportSettings kZmapGridExport{
    GridFormat::ZmapGrid, false, kDatFilter, "QuillZMapZ.dat", "C:\\temp\\QuillZMapZ.dat",
    kSelectOneRasterLayer, ErrorReportLayout::NumberNewlineDescription, {}};
inline constexpr ExportSettings kZmapXyzExport{
    GridFormat::ZmapXyz, false, kDatFilter, "QuillZMapXYZ.dat", "C:\\temp\\QuillZMapXYZ.dat",
    kSelectOneRasterLayer, ErrorReportLayout::NumberBlanksDescription, {}};
inline constexpr ExportSettings kGxfExport{
    GridFormat::Gxf, false, kGxfFilter, "QuillGXF.gxf", "C:\\temp\\QuillGXF.gxf",
    kSelectOneRasterLayer, ErrorReportLayout::GridTooLargeThenNumber, {}};
inline constexpr ExportSettings kZmapGridSubsetExport{
    GridFormat::ZmapGrid, true, kDatFilter, "QuillZMapZ.dat", "C:\\temp\\QuillZMapZ.dat",
    kSelectOneRasterLayer, ErrorReportLayout::NumberNewlineDescription, "Exporting Zmap Z subset..."};
inline constexpr ExportSettings kZmapXyzSubsetExport{
    GridFormat::ZmapXyz, true, kDatFilter, "QuillZMapXYZ.dat", "C:\\temp\\QuillZMapXYZ.dat",
    kSelectARasterLayer, ErrorReportLayout::NumberNewlineDescription, "Exporting a xyz subset..."};
inline constexpr ExportSettings kGxfSubsetExport{
    GridFormat::Gxf, true, kGxfFilter, "QuillZMapGXF.gxf", "C:\\temp\\QuillZMapGXF.gxf",
    kSelectARasterLayer, ErrorReportLayout::NumberNewlineDescription, "Exporting a gxf subset..."};

}  // namespace tallowmere
