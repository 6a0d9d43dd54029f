#pragma once

#include <cstdint>
#include <string>

#include "export/run/grid_views.h"
#include "export/run/progress.h"
#include "platform/com/class_table.h"
#include "platform/geometry/pnt.h"
#include "platform/raster/pixel_block.h"
#include "platform/raster/pixel_block_cursor.h"

namespace tallowmere {

// Thrown when the user presses Cancel in the progress dialog; the run ends without a report.
struct RunCancelled {};

// Which way a format walks its cells: ZMAP formats column by column, GXF row by row.
enum class OuterLoop { Columns, Rows };

// A block of cells handed to a format: its top-left cell in the grid and its size.
struct BlockPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Shows the warning for complex cells, taken from plane 0 of the first block read.
void WarnOfComplexCells(platform::IPixelBlock3& block);

// One outer-loop step: the progressor steps and shows `message`, the user may cancel, then the
// cells of that column or row go to the format as (value, column, row) within the block.
template <OuterLoop kOuter, class Format>
void WalkOuterStep(Format& format, platform::IPixelBlock3& cells, const BlockPlace& place, std::int32_t outer,
                   RunProgress& progress, const std::string& message) {
    progress.progressor->Step();
    progress.progressor->PutMessage(message);
    if (!progress.tracker->Continue()) throw RunCancelled{};
    if constexpr (kOuter == OuterLoop::Columns) {
        for (std::int32_t row = 0; row < place.height; ++row) {
            format.Cell(cells.GetVal(0, outer, row).ToDouble(), outer, row, place);
        }
    } else {
        for (std::int32_t column = 0; column < place.width; ++column) {
            format.Cell(cells.GetVal(0, column, outer).ToDouble(), column, outer, place);
        }
    }
}

template <OuterLoop kOuter>
std::int32_t OuterCount(const BlockPlace& place) {
    return kOuter == OuterLoop::Columns ? place.width : place.height;
}

// The whole grid through a pixel-block cursor, in blocks of 1000 columns by the full height
// (columns outer) or the full width by 1000 rows (rows outer), handed over in grid order.
template <OuterLoop kOuter, class Format>
void WalkWholeGrid(Format& format, GridViews& grid, RunProgress& progress) {
    constexpr std::int32_t kBlockSpan = 1000;
    platform::ComPtr<platform::IPixelBlockCursor> cursor =
        platform::CreateInstance<platform::IPixelBlockCursor>(platform::PixelBlockCursor::clsid);
    cursor->InitByRaster(grid.raster.Get());
    BlockPlace place;
    std::int64_t span_to_cover = 0;
    if constexpr (kOuter == OuterLoop::Columns) {
        place.width = kBlockSpan;
        place.height = grid.props->Height();
        span_to_cover = grid.props->Width();
    } else {
        place.width = grid.props->Width();
        place.height = kBlockSpan;
        span_to_cover = grid.props->Height();
    }
    cursor->UpdateBlockSize(place.width, place.height);
    platform::ComPtr<platform::IPixelBlock> block = cursor->NextBlock(place.left, place.top, place.width, place.height);
    WarnOfComplexCells(*block.As<platform::IPixelBlock3>());
    const auto total = static_cast<std::int32_t>((span_to_cover + kBlockSpan - 1) / kBlockSpan);

    std::int16_t counter = 0;
    while (block) {
        if (counter == INT16_MAX) throw platform::ComError(platform::kOverflow);
        ++counter;
        format.StartBlock();
        progress.progressor->PutMinRange(0);
        progress.progressor->PutMaxRange(OuterCount<kOuter>(place) - 1);
        progress.progressor->PutStepValue(1);
        const std::string message = BlockMessage(counter, total);
        platform::ComPtr<platform::IPixelBlock3> cells = block.As<platform::IPixelBlock3>();
        for (std::int32_t outer = 0; outer < OuterCount<kOuter>(place); ++outer) {
            WalkOuterStep<kOuter>(format, *cells, place, outer, progress, message);
        }
        // Let go of this block first, so that no more than one block is ever held.
        cells = nullptr;
        block = nullptr;
        block = cursor->NextBlock(place.left, place.top, place.width, place.height);
    }
}

// A subset's window, read whole as one pixel block of the narrowed raster's size.
template <OuterLoop kOuter, class Format>
void WalkWindow(Format& format, GridViews& grid, RunProgress& progress, const std::string& message) {
    BlockPlace place;
    place.width = grid.props->Width();
    place.height = grid.props->Height();
    platform::ComPtr<platform::IPnt> size = platform::CreateInstance<platform::IPnt>(platform::DblPnt::clsid);
    size->SetCoords(place.width, place.height);
    platform::ComPtr<platform::IPixelBlock> block = grid.raster->CreatePixelBlock(size.Get());
    platform::ComPtr<platform::IPnt> top_left = platform::CreateInstance<platform::IPnt>(platform::DblPnt::clsid);
    top_left->SetCoords(0.0, 0.0);
    grid.raster->Read(top_left.Get(), block.Get());
    platform::ComPtr<platform::IPixelBlock3> cells = block.As<platform::IPixelBlock3>();
    WarnOfComplexCells(*cells);

    progress.progressor->PutMinRange(0);
    progress.progressor->PutStepValue(1);
    progress.progressor->PutMaxRange(OuterCount<kOuter>(place) - 1);
    format.StartBlock();
    for (std::int32_t outer = 0; outer < OuterCount<kOuter>(place); ++outer) {
        WalkOuterStep<kOuter>(format, *cells, place, outer, progress, message);
    }
}

}  // namespace tallowmere
