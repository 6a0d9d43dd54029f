/*
 * Steps over a raster's grid band by band and hands out one freshly read block per NextBlock call.
 * InitByRaster must come first: it takes the raster's size and resets the place, after which
 * NextBlock cuts, creates, reads and advances. A raster that also implements BlockWalks is told
 * when the walk starts, and is told once of its end, whether the grid runs out, another raster
 * comes in or the cursor is destroyed.
 */
#include "platform/raster/pixel_block_cursor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/com/host_call.h"
#include "platform/geometry/pnt.h"
#include "platform/raster/block_reader.h"
#include "platform/raster/raster_props.h"

namespace platform {

void PixelBlockCursor::InitByRaster(IRaster* raster) {
    HostCall("IPixelBlockCursor.InitByRaster");
    if (raster == nullptr) throw ComError(E_POINTER, "InitByRaster needs a raster.");
    ComPtr<IRaster> held(raster);
    ComPtr<IRasterProps> props = held.As<IRasterProps>();
    width_ = props->Width();
    height_ = props->Height();
    // The old walk must end while raster_ still holds the raster that was told of its start.
    EndWalk();
    raster_ = std::move(held);
    column_ = 0;
    row_ = 0;
    if (auto* walks = dynamic_cast<BlockWalks*>(raster_.Get())) {
        walks->StartWalk();
        walking_ = true;
    }
}

void PixelBlockCursor::EndWalk() noexcept {
    // walking_ is set only after the cast in InitByRaster succeeded, so the reference cast below
    // cannot fail.
    if (!walking_) return;
    walking_ = false;
    dynamic_cast<BlockWalks&>(*raster_.Get()).EndWalk();
}

void PixelBlockCursor::UpdateBlockSize(std::int32_t width, std::int32_t height) {
    HostCall("IPixelBlockCursor.UpdateBlockSize");
    if (width <= 0 || height <= 0) {
        throw ComError(E_INVALIDARG, "The cursor's block size must be at least 1 x 1 cells; " + std::to_string(width) +
                                         " x " + std::to_string(height) + " was asked for.");
    }
    block_width_ = width;
    block_height_ = height;
}

ComPtr<IPixelBlock> PixelBlockCursor::NextBlock(std::int32_t& top_left_column, std::int32_t& top_left_row,
                                                std::int32_t& width, std::int32_t& height) {
    HostCall("IPixelBlockCursor.NextBlock");
    if (!raster_) throw ComError(E_FAIL, "The pixel-block cursor has no raster; call InitByRaster first.");
    if (row_ >= height_) {
        EndWalk();
        return nullptr;
    }

    const auto columns = static_cast<std::int32_t>(std::min<std::int64_t>(block_width_, width_ - column_));
    const auto rows = static_cast<std::int32_t>(std::min<std::int64_t>(block_height_, height_ - row_));
    const auto column = static_cast<std::int32_t>(column_);
    const auto row = static_cast<std::int32_t>(row_);

    ComPtr<IPnt> size = NewDblPnt();
    size->SetCoords(columns, rows);
    ComPtr<IPixelBlock> block = raster_->CreatePixelBlock(size.Get());
    ComPtr<IPnt> top_left = NewDblPnt();
    top_left->SetCoords(column, row);
    raster_->Read(top_left.Get(), block.Get());

    // The place moves only after Read returns, so a failed read leaves the same block next. With
    // 300 columns and blocks 128 wide, the widths are 128, 128 and 44, then the column goes back
    // to 0.
    column_ += columns;
    if (column_ >= width_) {
        column_ = 0;
        row_ += rows;
    }
    top_left_column = column;
    top_left_row = row;
    width = columns;
    height = rows;
    return block;
}

ComPtr<IPixelBlockCursor> NewPixelBlockCursor() { return MakeObject<PixelBlockCursor>(); }

}  // namespace platform
