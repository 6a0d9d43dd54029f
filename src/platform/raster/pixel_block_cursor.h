#pragma once

#include <cstdint>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/raster/raster.h"

namespace platform {

// Walks a raster in blocks of a chosen size, in grid order: left to right along a band of
// blocks, then the next band below. The last block of a row or column is cut at the grid's edge.
struct IPixelBlockCursor : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0206);
    using base = IUnknown;

    // Starts over at the top-left cell of the raster, whose Width and Height it takes now.
    virtual void InitByRaster(IRaster* raster) = 0;
    // The size of the blocks asked for from the next one on; 128 by 128 until set.
    virtual void UpdateBlockSize(std::int32_t width, std::int32_t height) = 0;
    // The next block, or empty when the grid is exhausted. On return the four values hold the
    // block's top-left column and row and the width and height handed over; the values handed
    // in are not used, the cursor keeps its own place.
    virtual ComPtr<IPixelBlock> NextBlock(std::int32_t& top_left_column, std::int32_t& top_left_row,
                                          std::int32_t& width, std::int32_t& height) = 0;

protected:
    ~IPixelBlockCursor() = default;
};

// The platform's cursor, creatable by clsid or progid once a host registers it.
class PixelBlockCursor final : public ComObject<IPixelBlockCursor> {
public:
    static constexpr GUID clsid = PlatformIid(0x0280);
    static constexpr const char* progid = "Platform.PixelBlockCursor";

    PixelBlockCursor() = default;
    ~PixelBlockCursor() override { EndWalk(); }
    PixelBlockCursor(const PixelBlockCursor&) = delete;
    PixelBlockCursor& operator=(const PixelBlockCursor&) = delete;

    void InitByRaster(IRaster* raster) override;
    void UpdateBlockSize(std::int32_t width, std::int32_t height) override;
    ComPtr<IPixelBlock> NextBlock(std::int32_t& top_left_column, std::int32_t& top_left_row, std::int32_t& width,
                                  std::int32_t& height) override;

private:
    // Tells the platform's raster that the walk is over, so that it reads no further ahead.
    void EndWalk() noexcept;

    ComPtr<IRaster> raster_;
    bool walking_ = false;  // the raster is the platform's and was told the walk started
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t block_width_ = 128;
    std::int32_t block_height_ = 128;
    // The next block's top-left cell; wide enough that stepping past the last block cannot overflow.
    std::int64_t column_ = 0;
    std::int64_t row_ = 0;
};

ComPtr<IPixelBlockCursor> NewPixelBlockCursor();

}  // namespace platform
