#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <thread>

#include "platform/raster/pixel_block.h"
#include "platform/raster/raster_source.h"

namespace platform {

// A grid laid over a source: Width columns by Height rows covering an extent.
struct GridFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    MapExtent extent;
};

// The source's own grid, as it was when the raster was built over it.
struct SourceFrame {
    GridFrame grid;
    double cell_width = 0.0;
    double cell_height = 0.0;
    PixelType cell_type = PixelType::Double;
};

// Fills `block` with the cells of `grid` whose top-left one is (column, row): each cell samples
// `source` at its centre (nearest source cell); cells outside the source or outside the grid
// read as `outside_value`. Reads only the source window the block covers, and holds at most
// one block's worth of cells besides the block. Source failures come out as ComError.
void ReadBlock(RasterSource& source, const SourceFrame& source_frame, const GridFrame& grid, std::int64_t column,
               std::int64_t row, PixelBlock& block, Variant outside_value);

// Reads blocks as ReadBlock does, and, while a walk is under way and it may, the block that
// follows each one in grid order on a thread of its own while the caller walks the one it has:
// then the next Read of that very block (same grid, place, size and pixel type) only waits for
// the read to end and takes its cells. Anything else is read at once, after the read ahead (if
// any) is done with, so that the source is never read by two threads at a time. A failure of the
// read ahead is raised by the Read of that block, as a read at once would have raised it; a block
// read ahead and never asked for is dropped. It holds at most one block besides the caller's.
//
// The block that follows: the next one along a band of blocks, of the same height and the width
// left up to the grid's edge; after a band's last block, the first block of the band below when
// the band is one block (its block spans the grid's width), of the height left.
class BlockReadAhead {
public:
    // Reads ahead only for a source that may be read from any thread, and only in walks that
    // start while the thread limit (threads.h) is above 1.
    explicit BlockReadAhead(RasterSource& source) : source_(source), any_thread_(source.ReadsFromAnyThread()) {}
    ~BlockReadAhead() { Finish(); }
    BlockReadAhead(const BlockReadAhead&) = delete;
    BlockReadAhead& operator=(const BlockReadAhead&) = delete;

    void Read(const SourceFrame& source_frame, const GridFrame& grid, std::int64_t column, std::int64_t row,
              PixelBlock& block, Variant outside_value);
    // A walk in grid order starts, or one ends; when none is left, the read ahead is waited for
    // and dropped, so that no read of the source goes on once the walks are over.
    void StartWalk() noexcept;
    void EndWalk() noexcept;

private:
    struct Place {
        GridFrame grid;
        std::int64_t column = 0;
        std::int64_t row = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        PixelType cell_type = PixelType::Double;
        bool Matches(const Place& other) const noexcept;
    };

    void Finish() noexcept {
        if (thread_.joinable()) thread_.join();
    }
    void StartAfter(const SourceFrame& source_frame, const Place& read, Variant outside_value);

    RasterSource& source_;
    const bool any_thread_;
    std::int32_t walks_ = 0;
    bool reading_ahead_ = false;  // decided as the first walk started
    Place ahead_place_;
    ComPtr<PixelBlock> ahead_;  // being read or read, for ahead_place_; empty when none
    std::exception_ptr ahead_failure_;
    std::thread thread_;
};

// What the platform's raster offers the platform's pixel-block cursor besides IRaster: the cursor
// tells it when its walk starts and ends (see BlockReadAhead). No host call.
class BlockWalks {
public:
    virtual void StartWalk() noexcept = 0;
    virtual void EndWalk() noexcept = 0;

protected:
    ~BlockWalks() = default;
};

}  // namespace platform
