#pragma once

#include <cstdint>

#include "platform/carto/application.h"
#include "platform/forms/form.h"

namespace qgishost {

// The steps of the export whose save dialog the person has just answered, for the progress
// dialog's whole-job bar: one per column of the grid the export walks for the ZMAP formats, one
// per row for GXF. The format is the one in `dialog`'s format box; the grid is the raster of
// `app`'s selected layer as the add-in has left it before its save dialog (narrowed to a subset's
// window, or whole). 0 when it cannot be told: no format box, no raster layer selected.
std::int64_t ExportSteps(platform::Form& dialog, platform::IApplication& app);

}  // namespace qgishost
