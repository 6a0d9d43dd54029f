#pragma once

#include <gdal.h>

// How the plugin, which GDAL loads at every start, reaches the library that runs the exports,
// which it loads only when an export starts: the library's file name (found through the plugin's
// run path, in the folder of the add-in and its platform), and its one entry point.
namespace gdal_host {

inline constexpr const char* kExportLibraryName = "libtallowmere_gdal.so";
inline constexpr const char* kExportEntryName = "TallowmereGdalExport";

// One CreateCopy, as GDAL handed it to a driver.
struct ExportCall {
    const char* driver;         // the driver's name, for messages ("TallowmereGXF")
    const char* format;         // the export dialog's format (the host contract's text)
    const char* output;         // the file to write, as GDAL was given it
    GDALDatasetH source;        // GDAL's, read through (never reopened)
    CSLConstList options;       // the creation options
    GDALProgressFunc progress;  // never null
    void* progress_data;
};

// Runs the export: TRUE when OUTPUT is written and in place; FALSE when it was stopped, refused or
// failed, each reported with CPLError in one line, and no file was left.
using ExportEntry = int (*)(const ExportCall* call);

}  // namespace gdal_host
