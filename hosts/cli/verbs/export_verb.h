#pragma once

#include "hosts/cli/command_line/command_line.h"
#include "hosts/cli/terminal/console.h"

namespace cli {

// Runs one export in the add-in: a headless application whose map document holds one raster
// layer over INPUT, selected; the button created through libtallowmere.so's entry points,
// OnCreate and OnClick; the dialog answered from the request, its save-file dialog with a
// temporary file beside OUTPUT (see StagedOutput), which takes OUTPUT's place only when the
// export ran without an error box and no stop signal came.
//
// Gives the exit status: 0 when the export is in place; 1 when it failed or was refused, with
// OUTPUT as it was; 128 + the signal's number when SIGINT, SIGTERM or SIGHUP stopped it, OUTPUT
// as it was. Raises CommandError before anything is opened when OUTPUT cannot or may not be
// replaced (it is INPUT, it exists without --overwrite, ...), and before OUTPUT is touched when
// INPUT cannot be read or exported. GDAL must be set up (GdalLibrary) while it runs.
int RunExportVerb(const ExportRequest& request, Console& console, bool stderr_is_terminal);

}  // namespace cli
