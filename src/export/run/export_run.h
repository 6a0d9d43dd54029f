#pragma once

#include "export/run/export_dialog.h"
#include "export/run/export_settings.h"

namespace tallowmere {

// One export from start to end: layer checks, the window of a subset, the save-file dialog, the
// progress dialog, the file with its header and cells, and the end of the run. It reports every
// failure itself in one message box and never hands an error back.
void RunExport(ExportDialog& dialog, const ExportSettings& settings) noexcept;

}  // namespace tallowmere
