/*
 * Fills pixel blocks from a raster source by nearest-cell sampling, and can read the following
 * block on a second thread. ReadBlock samples both axes, tells the block which cells lie over the
 * source and leaves the copying to BlockFill, which picks one of three ways to read.
 * BlockReadAhead::Read joins the thread, then takes the block read ahead or reads at once, then
 * may start the next read. The thread shares the spare block and its failure with the caller
 * without a lock, so joining must come before either is touched.
 */
#include "platform/raster/block_reader.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/raster/grid_sampling.h"
#include "platform/runtime/threads.h"

namespace platform {
namespace {

struct Window {
    std::int32_t column, row, columns, rows;
};

// A ComError from the source passes unchanged. The bad_alloc handler must stand before the one for
// std::exception, its base class, or running out of memory would come out as E_FAIL.
void ReadSource(RasterSource& source, const Window& w, std::byte* cells) {
    assert(w.column >= 0 && w.row >= 0 && w.columns >= 0 && w.rows >= 0);
    // Subtracting from the source's size avoids the overflow that column + columns could reach.
    assert(w.columns <= source.Width() - w.column && w.rows <= source.Height() - w.row);
    try {
        source.ReadWindow(w.column, w.row, w.columns, w.rows, cells);
    } catch (const ComError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw ComError(E_OUTOFMEMORY, "There was not enough memory to read the raster.");
    } catch (const std::exception& e) {
        throw ComError(E_FAIL, std::string("The raster could not be read: ") + e.what());
    }
}

// The bytes are not initialised. Callers allocate outside ReadSource's handlers, so a failed
// allocation is turned into ComError here.
std::unique_ptr<std::byte[]> Scratch(std::size_t bytes) {
    std::unique_ptr<std::byte[]> scratch(new (std::nothrow) std::byte[bytes]);
    if (!scratch) throw ComError(E_OUTOFMEMORY, "There was not enough memory to read the raster.");
    return scratch;
}

// Copies cells of `Size` bytes; a fixed size lets the copy become one move per cell.
template <std::size_t Size>
void CopyCell(const std::byte* from, std::byte* to) {
    std::memcpy(to, from, Size);
}

using CellCopy = void (*)(const std::byte*, std::byte*);

// The default takes 16-byte cells, such as pairs of doubles; a cell size not listed would need a
// case of its own.
CellCopy CellCopyFor(std::size_t size) {
    switch (size) {
        case 1: return CopyCell<1>;
        case 2: return CopyCell<2>;
        case 4: return CopyCell<4>;
        case 8: return CopyCell<8>;
        default: return CopyCell<16>;
    }
}

// About how many bytes of whole source rows a block read cell for cell takes at a time.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Copies the sampled cells into the block. Both runs must hold at least one cell, since Run looks
// up the first and last of each. It keeps references, so the samplings must outlive it. Cells
// outside the runs are not written.
class BlockFill {
public:
    BlockFill(RasterSource& source, PixelBlock& block, const AxisSampling& columns, const AxisSampling& rows)
        : source_(source),
          block_(block),
          columns_(columns),
          rows_(rows),
          cell_bytes_(PixelByteSize(block.CellType())),
          copy_(CellCopyFor(cell_bytes_)) {}

    void Run() {
        // With positive cell sizes the source indices do not decrease along a run, so its two ends
        // bound the window. Columns sampling 10, 12 and 14 give a window of 5 columns from 10.
        const std::int32_t c0 = columns_.source_index[Index(columns_.first)];
        const std::int32_t c1 = columns_.source_index[Index(columns_.first + columns_.count - 1)];
        const std::int32_t r0 = rows_.source_index[Index(rows_.first)];
        const std::int32_t r1 = rows_.source_index[Index(rows_.first + rows_.count - 1)];
        const Window window{c0, r0, c1 - c0 + 1, r1 - r0 + 1};
        const std::uint64_t window_cells = Count(window.columns) * Count(window.rows);
        const std::uint64_t block_cells = Count(block_.Columns()) * Count(block_.Rows());

        // Evenly spaced centres whose n cells span exactly n source cells advance by one source
        // cell each, so rows can be stored unsampled. The runs must also fill the block, because
        // CellForCell stores from block cell (0, 0) on.
        if (window.columns == block_.Columns() && window.rows == block_.Rows() && columns_.count == block_.Columns() &&
            rows_.count == block_.Rows()) {
            CellForCell(window);
        } else if (window_cells <= block_cells) {
            // A window of 64 x 64 cells under a block of 256 x 256 lands here: one read, with
            // scratch memory no larger than the block's cells.
            FromOneWindow(window);
        } else {
            // The block skips source cells: read row by row what it needs, a piece at a time.
            RowByRow();
        }
    }

private:
    static std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }
    static std::uint64_t Count(std::int32_t n) { return static_cast<std::uint64_t>(n); }

    // The block is the source window itself, cell for cell. The source gives rows whole, the
    // block keeps them in strips: read a bounded chunk of rows at a time and store each row.
    void CellForCell(const Window& window) {
        const std::size_t row_bytes = Index(window.columns) * cell_bytes_;
        // At least one row, however long, and at most the window's rows. Rows of 4096 bytes give
        // 1048576 / 4096 = 256 rows at a time.
        const auto chunk_rows =
            static_cast<std::int32_t>(std::clamp<std::size_t>(kChunkBytes / row_bytes, 1, Index(window.rows)));
        const auto scratch = Scratch(Index(chunk_rows) * row_bytes);
        for (std::int32_t first = 0; first < window.rows; first += chunk_rows) {
            const std::int32_t rows = std::min(chunk_rows, window.rows - first);
            ReadSource(source_, {window.column, window.row + first, window.columns, rows}, scratch.get());
            for (std::int32_t r = 0; r < rows; ++r) {
                block_.StoreRowRun(0, first + r, window.columns, scratch.get() + Index(r) * row_bytes);
            }
        }
    }

    // Copies into row `r` of the block, from `first` on, the cells of `from_row` that the block
    // columns sample; `from_row` holds source cells from source column `from_column` on.
    void SampleRow(std::int32_t r, std::int32_t first, std::int32_t count, const std::byte* from_row,
                   std::int32_t from_column) {
        block_.FillRowRun(first, r, count, [&](std::int32_t column, std::int32_t piece, std::byte* to) {
            for (std::int32_t k = 0; k < piece; ++k) {
                // source_index counts from the source's left edge, from_row from from_column:
                // source column 42 with from_column 40 is cell 2 of from_row.
                const std::size_t source_column = Index(columns_.source_index[Index(column + k)] - from_column);
                copy_(from_row + source_column * cell_bytes_, to + Index(k) * cell_bytes_);
            }
        });
    }

    void FromOneWindow(const Window& window) {
        const auto scratch = Scratch(Index(window.columns) * Index(window.rows) * cell_bytes_);
        ReadSource(source_, window, scratch.get());
        for (std::int32_t r = rows_.first; r < rows_.first + rows_.count; ++r) {
            const std::size_t source_row = Index(rows_.source_index[Index(r)] - window.row);
            const std::byte* from_row = scratch.get() + source_row * Index(window.columns) * cell_bytes_;
            SampleRow(r, columns_.first, columns_.count, from_row, window.column);
        }
    }

    // Reads only source rows that the block samples, in pieces at most one block width long, so
    // that scratch holds a single row however far apart the sampled cells lie.
    void RowByRow() {
        const std::int32_t piece_limit = block_.Columns();
        const auto scratch = Scratch(Index(piece_limit) * cell_bytes_);
        const std::int32_t column_end = columns_.first + columns_.count;
        std::int32_t previous_source_row = -1;
        for (std::int32_t r = rows_.first; r < rows_.first + rows_.count; ++r) {
            const std::int32_t source_row = rows_.source_index[Index(r)];
            // Neighbouring block rows over one source row are equal. A match means that an earlier
            // turn filled row r - 1, so it is copied instead of read again.
            if (source_row == previous_source_row) {
                block_.CopyRowRun(columns_.first, columns_.count, r - 1, r);
                continue;
            }
            previous_source_row = source_row;
            for (std::int32_t c = columns_.first; c < column_end;) {
                // A piece takes block columns while their source column lies less than a block
                // width from its start. With 256 block columns sampling every 10th source column
                // from 0, the first piece takes 0 to 250, 26 cells out of 251 read, and the next
                // starts at 260. The first column is at distance 0, so each turn moves on.
                const std::int32_t piece_start = columns_.source_index[Index(c)];
                std::int32_t end = c;
                while (end < column_end && columns_.source_index[Index(end)] - piece_start < piece_limit) ++end;
                const Window piece{piece_start, source_row, columns_.source_index[Index(end - 1)] - piece_start + 1, 1};
                ReadSource(source_, piece, scratch.get());
                SampleRow(r, c, end - c, scratch.get(), piece_start);
                c = end;
            }
        }
    }

    RasterSource& source_;
    PixelBlock& block_;
    const AxisSampling& columns_;
    const AxisSampling& rows_;
    const std::size_t cell_bytes_;
    const CellCopy copy_;
};

}  // namespace

void ReadBlock(RasterSource& source, const SourceFrame& source_frame, const GridFrame& grid, std::int64_t column,
               std::int64_t row, PixelBlock& block, Variant outside_value) {
    const MapExtent& e = grid.extent;
    const MapExtent& s = source_frame.grid.extent;
    // The grid's cell size follows from its extent: 0 to 100 over 50 columns gives a step of 2.
    const AxisSampling columns =
        SampleAxis({e.xmin, (e.xmax - e.xmin) / grid.width, 1.0, grid.width},
                   {s.xmin, source_frame.cell_width, 1.0, source_frame.grid.width}, column, block.Columns());
    // Rows are counted down from the top edge, hence ymax and direction -1.
    const AxisSampling rows =
        SampleAxis({e.ymax, (e.ymax - e.ymin) / grid.height, -1.0, grid.height},
                   {s.ymax, source_frame.cell_height, -1.0, source_frame.grid.height}, row, block.Rows());
    // Set before the return below, so that a block wholly off the source still reads as
    // outside_value.
    block.SetInside(columns.first, columns.count, rows.first, rows.count, outside_value);
    if (columns.count == 0 || rows.count == 0) return;
    BlockFill(source, block, columns, rows).Run();
}

// Corners are compared exactly. The slightest difference, or a NaN corner, is a mismatch and only
// costs a read at once.
bool BlockReadAhead::Place::Matches(const Place& other) const noexcept {
    const MapExtent& a = grid.extent;
    const MapExtent& b = other.grid.extent;
    return grid.width == other.grid.width && grid.height == other.grid.height && a.xmin == b.xmin && a.ymin == b.ymin &&
           a.xmax == b.xmax && a.ymax == b.ymax && column == other.column && row == other.row && width == other.width &&
           height == other.height && cell_type == other.cell_type;
}

void BlockReadAhead::Read(const SourceFrame& source_frame, const GridFrame& grid, std::int64_t column, std::int64_t row,
                          PixelBlock& block, Variant outside_value) {
    // Until the thread has ended it may be using the source and writing the spare block and
    // ahead_failure_, all of which are used below.
    Finish();
    const Place asked{grid, column, row, block.Columns(), block.Rows(), block.CellType()};
    if (ahead_ && ahead_place_.Matches(asked)) {
        if (ahead_failure_) {
            // Block and failure are both cleared before the throw, so asking for this block again
            // reads it afresh.
            ahead_ = nullptr;
            std::rethrow_exception(std::exchange(ahead_failure_, nullptr));
        }
        // The caller's block takes the cells read ahead and hands its own, untouched, over for
        // the next read ahead.
        block.SwapCells(*ahead_);
    } else {
        // Dropped before the read, so that the spare block does not take memory beside the
        // scratch.
        ahead_ = nullptr;
        ahead_failure_ = nullptr;
        ReadBlock(source_, source_frame, grid, column, row, block, outside_value);
    }
    // Not reached when the read above throws, so a failed read starts no read ahead.
    if (reading_ahead_ && walks_ > 0) {
        StartAfter(source_frame, asked, outside_value);
    } else {
        ahead_ = nullptr;
    }
}

// Walks are counted, and only the first one decides about reading ahead; a thread limit changed
// later has no effect until the count has gone back to 0.
void BlockReadAhead::StartWalk() noexcept {
    if (walks_++ == 0) reading_ahead_ = any_thread_ && ThreadLimit() > 1;
}

void BlockReadAhead::EndWalk() noexcept {
    assert(walks_ > 0);
    if (--walks_ > 0) return;
    // The thread writes through a plain reference into the spare block, so it must end before the
    // block is released.
    Finish();
    ahead_ = nullptr;
    ahead_failure_ = nullptr;
}

// Needs Finish to have run, since assigning to a joinable std::thread ends the program. In a grid
// 1000 wide, a block of 256 at column 512 is followed by one at 768 of width 1000 - 768 = 232.
void BlockReadAhead::StartAfter(const SourceFrame& source_frame, const Place& read, Variant outside_value) {
    Place next = read;
    if (read.column + read.width < read.grid.width) {
        next.column = read.column + read.width;
        next.width = static_cast<std::int32_t>(std::min<std::int64_t>(read.width, read.grid.width - next.column));
    } else if (read.column == 0 && read.row + read.height < read.grid.height) {
        next.row = read.row + read.height;
        next.height = static_cast<std::int32_t>(std::min<std::int64_t>(read.height, read.grid.height - next.row));
    } else {
        ahead_ = nullptr;  // the grid's last block: nothing follows
        return;
    }
    if (next.column < 0 || next.row < 0) {
        ahead_ = nullptr;  // a block beyond the grid's top-left edge is no walk's next one
        return;
    }
    try {
        // A block handed back by SwapCells is used again when size and type fit. Its old cells do
        // not matter: ReadBlock sets the inside run anew and fills it.
        if (!ahead_ || ahead_->Columns() != next.width || ahead_->Rows() != next.height ||
            ahead_->CellType() != next.cell_type) {
            ahead_ = nullptr;
            ahead_ = NewPixelBlock(next.cell_type, next.width, next.height);
        }
        // Place and failure are set before the thread starts, as it may write the failure at any
        // moment from then on.
        ahead_place_ = next;
        ahead_failure_ = nullptr;
        PixelBlock& target = *ahead_;
        // Frame, place and outside value are captured by copy, because this call returns while the
        // thread still runs. The block and this object outlive the thread through the joins in
        // Read, EndWalk and the destructor.
        thread_ = StartWorkThread([this, &target, source_frame, next, outside_value] {
            try {
                ReadBlock(source_, source_frame, next.grid, next.column, next.row, target, outside_value);
            } catch (...) {
                // Kept for the Read that asks for this block; the join there makes it visible to
                // the caller's thread.
                ahead_failure_ = std::current_exception();
            }
        });
    } catch (...) {
        // No memory or no thread for reading ahead: the next block is read when it is asked for.
        ahead_ = nullptr;
    }
}

}  // namespace platform
