#pragma once

#include <cstdio>

#include "hosts/cli/command_line/command_line.h"

namespace cli {

// Prints on `out` what the exports will see of INPUT: its width and height, extent, cell size,
// pixel type and no-data value, read through the platform's raster over the GDAL source. Raises
// CommandError when INPUT cannot be read. GDAL must be set up (GdalLibrary) while it runs.
void RunInfoVerb(const InfoRequest& request, std::FILE* out);

}  // namespace cli
