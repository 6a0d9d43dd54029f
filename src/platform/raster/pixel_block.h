#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/com/com_object.h"
#include "platform/raster/pixel_type.h"
#include "platform/raster/raster.h"

namespace platform {

// The most memory one pixel block may take, process-wide: a request beyond it is refused
// before anything is allocated. Unless set, half the machine's physical memory, so that a block
// of any raster this machine can hold is allowed and one it cannot hold is refused rather than
// left to the kernel's out-of-memory killer. Where the machine's memory cannot be learnt, 2 GiB.
std::size_t PixelBlockByteLimit() noexcept;

// Sets the limit; 0 puts the machine's default back.
void SetPixelBlockByteLimit(std::size_t bytes) noexcept;

// The bytes a pixel block of that size takes. Throws ComError, before anything is allocated,
// for a size that is not positive, whose byte count overflows, or that exceeds the pixel-block
// memory limit.
std::size_t PixelBlockBytes(PixelType type, std::int32_t width, std::int32_t height);

// The platform's pixel block: one plane of Width x Height cells in their own pixel type. A
// raster fills it and marks which cells lie over its source; the rest read as the value set for
// outside cells.
//
// The cells lie in vertical strips of kStripWidth columns, one strip after another: strip s holds
// columns [s * kStripWidth, (s + 1) * kStripWidth) of every row, row-major from the top row. The
// last strip is as wide as the columns left, so the block takes exactly Width x Height cells and
// a block no wider than one strip is plain row-major. A walk down a column then steps one strip
// row instead of a whole block row and stays within one strip's pages, so it needs neither
// huge pages nor many TLB entries; a walk along a row reads each strip row in order.
//
// NewPixelBlock makes them: each pixel type has a GetVal of its own, which reads the cell without
// asking which type it is.
class PixelBlock : public ComObject<IPixelBlock3> {
public:
    PixelBlock(platform::PixelType type, std::int32_t width, std::int32_t height);

    std::int32_t Width() override;
    std::int32_t Height() override;
    std::int32_t PlaneCount() override;
    platform::PixelType PixelType(std::int32_t plane) override;

    static constexpr std::int32_t kStripShift = 5;
    static constexpr std::int32_t kStripWidth = 1 << kStripShift;

    platform::PixelType CellType() const noexcept { return type_; }
    std::int32_t Columns() const noexcept { return width_; }
    std::int32_t Rows() const noexcept { return height_; }

    // Calls fill(column, count, cells) for each piece of the run of `count` cells of `row` from
    // `first_column`, left to right: `cells` is where the `count` cells from `column` lie, one
    // after another. The run must lie inside the block.
    template <class Fill>
    void FillRowRun(std::int32_t first_column, std::int32_t row, std::int32_t count, Fill&& fill);

    // Stores `count` cells of `row` from `first_column`, taken one after another from `cells`.
    void StoreRowRun(std::int32_t first_column, std::int32_t row, std::int32_t count, const std::byte* cells) noexcept;

    // Copies the run of `count` cells from `first_column` of `from_row` into the same columns of
    // `to_row`.
    void CopyRowRun(std::int32_t first_column, std::int32_t count, std::int32_t from_row, std::int32_t to_row) noexcept;

    // Exchanges the cells, and which of them lie over the source, with `other`, a block of the
    // same pixel type and size.
    void SwapCells(PixelBlock& other) noexcept;

    // Columns [first_column, first_column + columns) of rows [first_row, first_row + rows) hold
    // source cells; every other cell reads as `outside_value`.
    void SetInside(std::int32_t first_column, std::int32_t columns, std::int32_t first_row, std::int32_t rows,
                   Variant outside_value) noexcept;

protected:
    static constexpr std::uint32_t kStripMask = kStripWidth - 1;

    [[noreturn]] void ThrowBadCell(std::int32_t plane, std::int32_t x, std::int32_t y) const;

    // A cell that does not lie over the source: the outside value, or a failure for a place
    // outside the block.
    Variant ReadOutside(std::int32_t plane, std::int32_t x, std::int32_t y) const;
    // Whether (x, y) of plane 0 lies over the source: then it lies inside the block too.
    bool Inside(std::int32_t plane, std::int32_t x, std::int32_t y) const noexcept {
        return plane == 0 && static_cast<std::uint32_t>(x - inside_column_) < inside_columns_ &&
               static_cast<std::uint32_t>(y - inside_row_) < inside_rows_;
    }
    const std::byte* Cells() const noexcept { return cells_.get(); }

    // A walk down a column takes a new cache line at every cell, and the writers do enough work
    // per cell that the processor's own prefetcher falls behind; asking for the cell this many
    // rows below keeps the walk in cache and costs a walk along a row next to nothing.
    static constexpr std::int32_t kPrefetchRows = 16;
    // A walk along a row leaves each strip's row after kStripWidth cells for the next strip's,
    // far away, one stream per strip, more than the processor's prefetcher follows: at a strip
    // row's first cell the row of the strip this many strips on is asked for.
    static constexpr std::uint32_t kPrefetchStrips = 2;
    std::uint32_t FullStrips() const noexcept { return full_strips_; }
    std::size_t StripCells() const noexcept { return strip_cells_; }

    // The cells in one row of the strip that holds column x.
    std::size_t StripRowCells(std::uint32_t x) const noexcept {
        return (x >> kStripShift) < full_strips_ ? std::size_t{kStripWidth} : last_strip_width_;
    }

    // The index of cell (x, y) among the block's cells; x and y lie inside the block.
    std::size_t CellIndex(std::uint32_t x, std::uint32_t y) const noexcept {
        assert(x < static_cast<std::uint32_t>(width_) && y < static_cast<std::uint32_t>(height_));
        return (x >> kStripShift) * strip_cells_ + (x & kStripMask) + y * StripRowCells(x);
    }

private:
    struct FreeCells {
        void operator()(std::byte* cells) const noexcept { std::free(cells); }
    };
    using CellMemory = std::unique_ptr<std::byte, FreeCells>;
    static CellMemory AllocateCells(std::size_t bytes) noexcept;

    platform::PixelType type_;
    std::size_t cell_size_;
    std::int32_t width_;
    std::int32_t height_;
    std::uint32_t full_strips_;     // strips kStripWidth columns wide
    std::size_t last_strip_width_;  // columns of the narrower strip after them, 0 when none
    std::size_t strip_cells_;       // cells of a full strip
    CellMemory cells_;
    std::int32_t inside_column_ = 0;
    std::uint32_t inside_columns_ = 0;
    std::int32_t inside_row_ = 0;
    std::uint32_t inside_rows_ = 0;
    Variant outside_value_{0.0};
};

// A pixel block of `type` cells (see PixelBlock), made for a raster's CreatePixelBlock.
ComPtr<PixelBlock> NewPixelBlock(platform::PixelType type, std::int32_t width, std::int32_t height);

template <class Fill>
void PixelBlock::FillRowRun(std::int32_t first_column, std::int32_t row, std::int32_t count, Fill&& fill) {
    assert(first_column >= 0 && count >= 0 && count <= width_ - first_column && row >= 0 && row < height_);
    std::int32_t column = first_column;
    const std::int32_t end = first_column + count;
    while (column < end) {
        const std::int32_t piece =
            std::min(kStripWidth - (column & static_cast<std::int32_t>(kStripMask)), end - column);
        fill(
            column, piece,
            cells_.get() + CellIndex(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)) * cell_size_);
        column += piece;
    }
}

}  // namespace platform
