#pragma once

#include <atomic>

namespace platform {

// What the hosts of one process must record once, whichever of their modules records it. A host's
// shared code is linked into each host module of its own (the command, the QGIS plugin, the GDAL
// driver's library), and two of them can run in one process (a GDAL export inside QGIS): a record
// that must be the process's one lives here, in the one platform library they all run on.

// The host session running in the process (the object of the module that started it), or none.
std::atomic<const void*>& RunningHostSession() noexcept;

// Whether an export holds the process's one place for it.
std::atomic<bool>& ExportPlaceTaken() noexcept;

}  // namespace platform
