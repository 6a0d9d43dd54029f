#pragma once

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "hosts/cli/command_line/command_line.h"
#include "hosts/cli/terminal/console.h"
#include "hosts/common/platform_session.h"
#include "platform/com/registration_store.h"
#include "platform/runtime/user_locale.h"

namespace cli {

// A failure the command reports on one line and ends with exit status 1: an input it cannot
// read, an output it may not replace, a button that failed.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message) : std::runtime_error(message) {}
};

// Runs one export in the add-in: an application whose map document holds one raster layer over
// INPUT, selected; the button created through libtallowmere.so's entry points, OnCreate and
// OnClick; the dialog answered from the request, its save-file dialog with a temporary file
// beside OUTPUT (see StagedOutput), which takes OUTPUT's place only when the export ran without
// an error box and no stop signal came.
//
// Gives the exit status: 0 when the export is in place; 1 when it failed or was refused, with
// OUTPUT as it was; 128 + the signal's number when a stop signal (see InterruptWatch) stopped
// it, OUTPUT as it was, or came after the export was in place. Raises CommandError before anything is opened when
// OUTPUT cannot or may not be replaced (it is INPUT, it exists without --overwrite, ...), and before OUTPUT is touched
// when INPUT cannot be read or exported. GDAL must be set up (GdalLibrary) while it runs.
int RunExportVerb(const ExportRequest& request, Console& console, bool stderr_is_terminal);

// Prints on `out` what the exports will see of INPUT: its width and height, its number of bands,
// extent, cell size, pixel type and no-data value, read through the platform's raster over the
// GDAL source, and what the exports leave aside: the first band's scale and offset and its mask
// band, when it has them. A raster the exports cannot take is described all the same, with the
// reason: a placement they refuse, a whole grid too large to read in a format's blocks, a file
// without a band (its driver, its band count and its subdatasets). Raises an error naming INPUT
// when GDAL cannot open it. GDAL must be set up (GdalLibrary)
// while it runs.
void RunInfoVerb(const InfoRequest& request, std::FILE* out);

// The platform as both verbs set it up: a registration store in memory (nothing is registered
// beyond the run), and the user's settings of the environment's locale (its month names, say)
// with a point as the decimal separator whatever it says, for the extent boxes hold the command
// line's numbers, written as every GIS tool takes them.
inline host::PlatformSession CommandSession() {
    platform::UserLocale locale = platform::ReadUserLocale("");
    locale.decimal_separator = ".";
    return host::PlatformSession(std::make_shared<platform::MemoryRegistrationStore>(), locale);
}

}  // namespace cli
