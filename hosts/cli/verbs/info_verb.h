#pragma once

#include <cstdio>

#include "hosts/cli/command_line/command_line.h"

namespace cli {

// Prints on `out` what the exports will see of INPUT: its width and height, its number of bands,
// extent, cell size, pixel type and no-data value, read through the platform's raster over the
// GDAL source, and what the exports leave aside: the first band's scale and offset and its mask
// band, when it has them. A raster the exports cannot take is described all the same, with the
// reason. Raises CommandError when INPUT cannot be read. GDAL must be set up (GdalLibrary) while
// it runs.
void RunInfoVerb(const InfoRequest& request, std::FILE* out);

}  // namespace cli
