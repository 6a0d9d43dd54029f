#pragma once

#include <cstdint>
#include <string>

#include "platform/raster/raster.h"

namespace cli {

// What one export will read of a raster, known once the add-in has laid its window on it: the
// grid it walks (the window of a subset, the raster otherwise), the pixel blocks it holds, and
// the steps its progress dialog takes, one per column for the ZMAP formats and one per row for
// GXF.
struct ReadPlan {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t block_columns = 0;  // a whole grid in blocks of 1000 columns or 1000 rows; a
    std::int32_t block_rows = 0;     // window in one block
    std::int64_t steps = 0;
};

// The plan of an export of `format` (one of the dialog's texts), for a subset or the whole grid,
// from `raster` as the add-in has left it before its save-file dialog.
ReadPlan PlanReading(const platform::ComPtr<platform::IRaster>& raster, const std::string& format, bool subset);

// Why the export cannot read what it plans, worded for the command's user: a window that covers
// no cell of the raster (both extents given), or a block larger than one pixel block may take
// (the size, and the advice to export in pieces with --subset). Empty when it can.
std::string RefusalOf(const ReadPlan& plan, const platform::ComPtr<platform::IRaster>& raster, const std::string& input,
                      bool subset);

}  // namespace cli
