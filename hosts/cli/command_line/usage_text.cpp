/*
 * Holds the command's fixed usage and help texts and picks one by verb. UsageText returns the
 * usage lines alone, which main prints on stderr after a usage error; HelpText puts the same lines
 * in front of a longer body, which main prints on stdout for --help. Both compare the verb exactly
 * and fall back to the whole command's text, so an empty or unknown verb still gets an answer. The
 * texts are written by hand, so a change to an option, a default or a verb has to be made here
 * too.
 */
#include "hosts/cli/command_line/usage_text.h"

namespace cli {
namespace {

// Every line fits a terminal of 80 columns.
constexpr const char* kExportUsage =
    "usage: tallowmere export [-f FORMAT] [--subset XMIN XMAX YMIN YMAX]\n"
    "                         [--layer-name NAME] [--overwrite]\n"
    "                         [--progress | --quiet] INPUT OUTPUT\n";
// Each usage text ends with its own line break, because main writes it with fputs, which adds
// none, and follows it directly with the "Try ..." line.
constexpr const char* kInfoUsage = "usage: tallowmere info INPUT\n";
// Repeats the lines of kExportUsage and kInfoUsage word for word instead of being built from them,
// so a changed option has to be edited in both places.
constexpr const char* kCommandUsage =
    "usage: tallowmere export [-f FORMAT] [--subset XMIN XMAX YMIN YMAX]\n"
    "                         [--layer-name NAME] [--overwrite]\n"
    "                         [--progress | --quiet] INPUT OUTPUT\n"
    "       tallowmere info INPUT\n"
    "       tallowmere --help | --version\n";

// Only the body: HelpText puts kExportUsage in front, and the leading line break becomes the blank
// line between the two. The default format named here restates the initial value of
// ExportRequest::format, and the two must stay equal.
constexpr const char* kExportHelp =
    "\n"
    "Writes the first band of INPUT, any raster GDAL reads, to OUTPUT as a ZMAP\n"
    "grid, a ZMAP XYZ point file or a GXF grid, whole or for a rectangle snapped to\n"
    "whole cells. The add-in's export dialog is answered as a person would answer\n"
    "it; each of its message boxes is printed on stderr as one line.\n"
    "\n"
    "  -f, --format FORMAT   \"ZMAP GRID\" (the default), \"ZMAP XYZ\" or \"GXF ASCII\",\n"
    "                        or zmap-grid, zmap-xyz, gxf, in any letter case\n"
    "  --subset XMIN XMAX YMIN YMAX\n"
    "                        export the cells of this rectangle, in map units:\n"
    "                        numbers with \".\" as the decimal point, each minimum\n"
    "                        below its maximum; the rectangle is snapped to whole\n"
    "                        cells and must overlap the raster\n"
    "  --layer-name NAME     the name in the file's header (default: INPUT's file\n"
    "                        name without its extension); characters that\n"
    "                        Windows-1252 cannot hold are written as \"?\"\n"
    "  --overwrite           replace OUTPUT when it exists (without it, an existing\n"
    "                        OUTPUT is left alone and the command fails)\n"
    "  --progress            show the progress line even when stderr is not a\n"
    "                        terminal\n"
    "  -q, --quiet           show no progress line; warnings and errors still show\n"
    "  -h, --help            show this help\n"
    "\n"
    "The export is written to a new file beside OUTPUT, which takes OUTPUT's place\n"
    "only when the export has succeeded: OUTPUT is either the whole export or just\n"
    "as it was. Ctrl-C, SIGTERM and SIGHUP stop the export and remove its file.\n"
    "\n"
    "Exit status: 0 when the export is in place (a warning still gives 0), 1 when\n"
    "it failed or was refused, 2 for wrong usage, 128 + the signal's number when a\n"
    "signal stopped it.\n"
    "\n"
    "Examples, on the sample raster that 'tallowmere-make-sample dem.tif' writes:\n"
    "  tallowmere export dem.tif dem.dat\n"
    "  tallowmere export -f gxf --layer-name Depth dem.tif depth.gxf\n"
    "  tallowmere export -f \"ZMAP XYZ\" --subset 413010 415490 6548010 6549990 \\\n"
    "      dem.tif part.xyz\n";

constexpr const char* kInfoHelp =
    "\n"
    "Prints what the exports see of INPUT's first band: its width and height in\n"
    "cells, the number of bands, its extent and cell size in map units, its pixel\n"
    "type and its no-data value; its scale and offset and its mask band when it\n"
    "has them, which the exports leave aside; and, for a raster the exports cannot\n"
    "take, the reason.\n"
    "\n"
    "  -h, --help            show this help\n"
    "\n"
    "Example, on the sample raster that 'tallowmere-make-sample dem.tif' writes:\n"
    "  tallowmere info dem.tif\n";

// Lists the verbs that UsageText and HelpText compare against; a new verb needs a line here, one
// in kCommandUsage and a branch in both functions.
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
    // Reached for the empty verb of an error that belongs to no verb, and for a name that matches
    // neither branch.
    return kCommandUsage;
}

std::string HelpText(const std::string& verb) {
    // The std::string around the first operand is needed: two C string pointers cannot be joined
    // with +.
    if (verb == "export") return std::string(kExportUsage) + kExportHelp;
    if (verb == "info") return std::string(kInfoUsage) + kInfoHelp;
    return std::string(kCommandUsage) + kCommandHelp;
}

}  // namespace cli
