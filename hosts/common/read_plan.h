#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/raster/raster.h"

namespace host {

// What one export will read of a raster, known once the add-in has laid its window on it: the
// grid it walks (the window of a subset, the raster otherwise), the pixel blocks it holds, and
// the steps its progress dialog takes, one for each step of the format's outer loop.
struct ReadPlan {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t block_columns = 0;  // a whole grid in blocks of the contract's span of columns
    std::int32_t block_rows = 0;     // or rows; a window in one block
    std::int64_t steps = 0;
};

// The plan of an export of `format` (one of the dialog's texts), for a subset or the whole grid,
// from `raster` as the add-in has left it before its save-file dialog.
ReadPlan PlanReading(const platform::ComPtr<platform::IRaster>& raster, std::string_view format, bool subset);

// Why the export cannot read what it plans, worded for the user: a window that covers no cell of
// the raster (both extents given), or a block larger than one pixel block may take (the size, and
// the advice to export in pieces). `input` names the raster and `subset_name` the door's way of
// giving a subset ("--subset", "SUBSET"), as the user knows them. Empty when it can.
std::string RefusalOf(const ReadPlan& plan, const platform::ComPtr<platform::IRaster>& raster, const std::string& input,
                      bool subset, std::string_view subset_name);

// The shortest text that reads back as exactly `value` ("25", "0.1", "-9999", "1e+32", "nan"),
// as the refusals write numbers, and a host's descriptions of a raster should.
std::string ShortestText(double value);

}  // namespace host
