#pragma once

#include "export/run/export_dialog.h"
#include "export/run/export_run.h"
#include "export/run/export_settings.h"

namespace tallowmere {

// The six exports: a format, for the whole grid or for the subset in the dialog's extent boxes.
inline void ExportZmapGrid(ExportDialog& dialog) { RunExport(dialog, kZmapGridExport); }
inline void ExportZmapXyz(ExportDialog& dialog) { RunExport(dialog, kZmapXyzExport); }
inline void ExportGxf(ExportDialog& dialog) { RunExport(dialog, kGxfExport); }
inline void ExportZmapGridSubset(ExportDialog& dialog) { RunExport(dialog, kZmapGridSubsetExport); }
inline void ExportZmapXyzSubset(ExportDialog& dialog) { RunExport(dialog, kZmapXyzSubsetExport); }
inline void ExportGxfSubset(ExportDialog& dialog) { RunExport(dialog, kGxfSubsetExport); }

}  // namespace tallowmere
