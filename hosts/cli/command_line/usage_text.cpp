#include "hosts/cli/command_line/usage_text.h"

namespace cli {
namespace {

constexpr const char* kExportUsage =
    "usage: tallowmere export [-f FORMAT] [--subset XMIN XMAX YMIN YMAX] [--layer-name NAME]\n"
    "                         [--overwrite] [--progress | --quiet] INPUT OUTPUT\n";
constexpr const char* kInfoUsage = "usage: tallowmere info INPUT\n";
constexpr const char* kCommandUsage =
    "usage: tallowmere export [-f FORMAT] [--subset XMIN XMAX YMIN YMAX] [--layer-name NAME]\n"
    "                         [--overwrite] [--progress | --quiet] INPUT OUTPUT\n"
    "       tallowmere info INPUT\n"
    "       tallowmere --help | --version\n";

constexpr const char* kExportHelp =
    "\n"
    "Writes the first band of INPUT, any raster GDAL reads, to OUTPUT as a ZMAP grid, a ZMAP XYZ\n"
    "point file or a GXF grid, whole or for a rectangle snapped to whole cells. The add-in's export\n"
    "dialog is answered as a person would answer it; its message boxes are printed on stderr.\n"
    "\n"
    "  -f, --format FORMAT   \"ZMAP GRID\" (the default), \"ZMAP XYZ\" or \"GXF ASCII\";\n"
    "                        or zmap-grid, zmap-xyz, gxf\n"
    "  --subset XMIN XMAX YMIN YMAX\n"
    "                        export the cells of this rectangle, in map units; the four values\n"
    "                        are typed into the dialog's extent boxes as given\n"
    "  --layer-name NAME     the layer's name, written into the file's header (default: INPUT's\n"
    "                        file name without its extension)\n"
    "  --overwrite           replace OUTPUT when it exists (without it, an existing OUTPUT is\n"
    "                        left alone and the command fails)\n"
    "  --progress            show the progress line even when stderr is not a terminal\n"
    "  -q, --quiet           print nothing but errors\n"
    "  -h, --help            show this help\n"
    "\n"
    "Ctrl-C stops the export and removes the partial OUTPUT.\n"
    "Exit status: 0 when the export ran without an error box (a warning still gives 0), 1 when it\n"
    "failed or was refused, 2 for wrong usage.\n"
    "\n"
    "Examples:\n"
    "  tallowmere export dem.tif dem.dat\n"
    "  tallowmere export -f gxf --layer-name Depth dem.tif depth.gxf\n"
    "  tallowmere export -f \"ZMAP XYZ\" --subset 1030 -499.99 1e3 2500 dem.tif part.xyz\n";

constexpr const char* kInfoHelp =
    "\n"
    "Prints what the exports see of INPUT's first band: its width and height in cells, its extent\n"
    "and cell size in map units, its pixel type and its no-data value.\n"
    "\n"
    "  -h, --help            show this help\n";

constexpr const char* kCommandHelp =
    "\n"
    "Exports rasters as ZMAP grid, ZMAP XYZ or GXF text files.\n"
    "\n"
    "  export     write a raster as a ZMAP grid, ZMAP XYZ or GXF file\n"
    "  info       show what the exports see of a raster\n"
    "  --help     show this help; 'tallowmere VERB --help' for a verb's\n"
    "  --version  show the version\n";

}  // namespace

std::string UsageText(const std::string& verb) {
    if (verb == "export") return kExportUsage;
    if (verb == "info") return kInfoUsage;
    return kCommandUsage;
}

std::string HelpText(const std::string& verb) {
    if (verb == "export") return std::string(kExportUsage) + kExportHelp;
    if (verb == "info") return std::string(kInfoUsage) + kInfoHelp;
    return std::string(kCommandUsage) + kCommandHelp;
}

}  // namespace cli
