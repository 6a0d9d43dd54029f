/*
 * Works out the size of the pixel blocks an export will hold and words a refusal when they cannot
 * be read. PlanReading takes the grid from the raster's current properties; RefusalOf then sets
 * that plan against the first band's own extent and pixel type. An empty refusal lets the export
 * go on.
 */
#include "hosts/common/read_plan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "contract/host_contract.h"
#include "platform/com/com_error.h"
#include "platform/raster/pixel_block.h"
#include "platform/raster/raster_band.h"
#include "platform/raster/raster_props.h"

namespace host {
namespace {

// The first band's properties serve as the raster's own extent, for comparison with the window
// laid on the raster.
platform::ComPtr<platform::IRasterProps> BandProps(const platform::ComPtr<platform::IRaster>& raster) {
    return raster.As<platform::IRasterBandCollection>()->Item(0).As<platform::IRasterProps>();
}

std::string ExtentText(platform::IEnvelope& extent) {
    return "x " + ShortestText(extent.XMin()) + " to " + ShortestText(extent.XMax()) + ", y " +
           ShortestText(extent.YMin()) + " to " + ShortestText(extent.YMax());
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 to 10 and
// x 10 to 20 fail at 10 < 10.
bool Overlap(platform::IEnvelope& a, platform::IEnvelope& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// Anything below 1 GiB is given in MiB, so 512 KiB reads "0.5 MiB".
std::string ByteText(double bytes) {
    constexpr double kMiB = 1024.0 * 1024.0;
    constexpr double kGiB = kMiB * 1024.0;
    std::array<char, 32> text{};
    if (bytes >= kGiB) {
        std::snprintf(text.data(), text.size(), "%.1f GiB", bytes / kGiB);
    } else {
        std::snprintf(text.data(), text.size(), "%.1f MiB", bytes / kMiB);
    }
    return text.data();
}

std::string CellsText(std::int64_t columns, std::int64_t rows) {
    return std::to_string(columns) + " x " + std::to_string(rows);
}

}  // namespace

ReadPlan PlanReading(const platform::ComPtr<platform::IRaster>& raster, std::string_view format, bool subset) {
    using tallowmere::kWholeGridBlockSpan;
    const auto props = raster.As<platform::IRasterProps>();
    const bool columns_outer = tallowmere::OuterLoopOf(format) == tallowmere::OuterLoop::Columns;
    ReadPlan plan;
    plan.columns = props->Width();
    plan.rows = props->Height();
    // Only a whole grid is split, and only along the format's outer loop; the other side stays at
    // full length. A grid narrower than the span gets its own width.
    plan.block_columns = subset || !columns_outer ? plan.columns : std::min(kWholeGridBlockSpan, plan.columns);
    plan.block_rows = subset || columns_outer ? plan.rows : std::min(kWholeGridBlockSpan, plan.rows);
    // Steps count columns or rows, not blocks: 300 columns by 200 rows with columns outermost
    // gives 300.
    plan.steps = columns_outer ? plan.columns : plan.rows;
    return plan;
}

std::string RefusalOf(const ReadPlan& plan, const platform::ComPtr<platform::IRaster>& raster, const std::string& input,
                      bool subset, std::string_view subset_name) {
    const std::string window_name = "the " + std::string(subset_name) + " window";
    const auto band = BandProps(raster);
    if (subset) {
        const platform::ComPtr<platform::IEnvelope> window = raster.As<platform::IRasterProps>()->Extent();
        const platform::ComPtr<platform::IEnvelope> own = band->Extent();
        // Checked before the size, so a window that misses the raster is refused for its place,
        // however large it is.
        if (!Overlap(*window, *own)) {
            return window_name + ", " + ExtentText(*window) + " once snapped to whole cells, lies outside " + input +
                   ", whose extent is " + ExtentText(*own) + "; there are no cells to export";
        }
    }
    const platform::PixelType type = band->PixelType();
    try {
        // Called only for the ComError it raises when the block is too large; the byte count it
        // returns is not used.
        platform::PixelBlockBytes(type, plan.block_columns, plan.block_rows);
        return "";
    } catch (const platform::ComError&) {
        // Worded below, for the command's user.
    }
    const double cell_bytes = static_cast<double>(platform::PixelByteSize(type));
    // The first cast makes the whole product a double: 100000 x 100000 cells would overflow a
    // 32-bit integer.
    const double block_bytes = static_cast<double>(plan.block_columns) * plan.block_rows * cell_bytes;
    const std::size_t limit = platform::PixelBlockByteLimit();
    const std::string held_text = ByteText(block_bytes) +
                                  " in one block, more than one block may take on this machine (" +
                                  ByteText(static_cast<double>(limit)) + ", half its memory)";
    // Converting to an integer rounds down, so the advised piece stays within the limit: 1001
    // bytes at 8 bytes a cell gives 125 cells.
    const std::string pieces = std::to_string(static_cast<std::uint64_t>(static_cast<double>(limit) / cell_bytes));
    const std::string cells = std::string(platform::PixelTypeName(type)) + " cells";
    if (subset) {
        return window_name + " is " + CellsText(plan.columns, plan.rows) + " " + cells + " of " + input + ", " +
               held_text + "; export it in smaller pieces with " + std::string(subset_name) + ", each of at most " +
               pieces + " cells";
    }
    // Names both grid and block size, since here it is one block, not the whole grid, that exceeds
    // the limit.
    return input + " is " + CellsText(plan.columns, plan.rows) + " " + cells + ", read in blocks of " +
           CellsText(plan.block_columns, plan.block_rows) + " cells: " + held_text + "; export it in pieces with " +
           std::string(subset_name) + ", each of at most " + pieces + " cells";
}

std::string ShortestText(double value) {
    std::array<char, 32> text{};
    // 32 characters hold the longest shortest text of a double (24), so this cannot run short.
    const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), value);
    if (written.ec != std::errc{}) return "?";
    // std::to_chars writes no terminating null, so the end of the text comes from written.ptr.
    return std::string(text.data(), written.ptr);
}

}  // namespace host
