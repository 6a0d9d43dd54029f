#pragma once

#include "hosts/cli/command_line/command_line.h"
#include "hosts/cli/terminal/console.h"

namespace cli {

// Runs one export in the add-in: a headless application whose map document holds one raster
// layer over INPUT, selected; the button created through libtallowmere.so's entry points,
// OnCreate and OnClick; the dialog answered from the request. Gives the exit status: 0 when the
// export ran and showed no error box, 1 otherwise. Raises CommandError before anything is
// touched when OUTPUT exists and the request does not allow replacing it, or when INPUT cannot
// be read. GDAL must be set up (GdalLibrary) while it runs.
int RunExportVerb(const ExportRequest& request, Console& console, bool stderr_is_terminal);

}  // namespace cli
