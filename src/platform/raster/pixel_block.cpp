/*
 * Makes pixel blocks within a byte limit and stores, copies and reads their cells. Cells lie in
 * vertical strips of kStripWidth columns, so a row is in several pieces and row copies go through
 * FillRowRun. NewPixelBlock chooses the PixelBlockOf that fits the pixel type; its GetVal loads
 * cells of the inside rectangle directly and leaves others to ReadOutside, which gives the outside
 * value or throws. SetInside must keep that rectangle within the block, since reads inside it have
 * no other bounds check.
 */
#include "platform/raster/pixel_block.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/com/host_call.h"

namespace platform {
namespace {

// 2 GiB, used when the system does not tell its memory size.
constexpr std::size_t kUnknownMachineLimit = std::size_t{2} << 30;

std::size_t HalfThePhysicalMemory() noexcept {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_bytes = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it cannot give.
    if (pages <= 0 || page_bytes <= 0) return kUnknownMachineLimit;
    const auto count = static_cast<std::size_t>(pages);
    const auto size = static_cast<std::size_t>(page_bytes);
    // Tested by division, as the product itself could wrap round. Otherwise 4194304 pages of 4096
    // bytes, 16 GiB, give a limit of 8 GiB.
    if (count > std::numeric_limits<std::size_t>::max() / size) return std::numeric_limits<std::size_t>::max() / 2;
    return count * size / 2;
}

std::atomic<std::size_t> g_limit{0};  // 0: the machine's default

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// memcpy avoids the aliasing and alignment rules that a cast pointer would have to meet. The index
// counts values of T, not cells, which differ for complex types.
template <class T>
T Load(const std::byte* cells, std::size_t index) noexcept {
    T value;
    std::memcpy(&value, cells + index * sizeof(T), sizeof(T));
    return value;
}

}  // namespace

std::size_t PixelBlockByteLimit() noexcept {
    // Relaxed order is enough, as the limit is a lone number that publishes no other data.
    const std::size_t set = g_limit.load(std::memory_order_relaxed);
    if (set != 0) return set;
    // Worked out once, on first use; the language makes this initialisation thread-safe.
    static const std::size_t machine = HalfThePhysicalMemory();
    return machine;
}

// Passing 0 brings the machine's default back. The limit is checked as a block is made, so
// existing blocks are not affected.
void SetPixelBlockByteLimit(std::size_t bytes) noexcept { g_limit.store(bytes, std::memory_order_relaxed); }

std::size_t PixelBlockBytes(platform::PixelType type, std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) {
        throw ComError(E_INVALIDARG,
                       "A pixel block must be at least 1 x 1 cells; " + SizeText(width, height) + " was asked for.");
    }
    // Two positive int32 sizes multiply to less than 2^62, so this cannot overflow. Multiplying by
    // the cell size can, hence the division test before it.
    const std::uint64_t cells = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::size_t cell_bytes = PixelByteSize(type);
    const std::size_t limit = PixelBlockByteLimit();
    const std::string what = "A pixel block of " + SizeText(width, height) + " " + PixelTypeName(type) + " cells";
    if (cells > std::numeric_limits<std::size_t>::max() / cell_bytes) {
        throw ComError(E_OUTOFMEMORY, what +
                                          " needs more bytes than this machine can address; "
                                          "read the raster in smaller blocks.");
    }
    const std::size_t bytes = static_cast<std::size_t>(cells) * cell_bytes;
    // A block of 50000 x 50000 cells of 8 bytes needs 20000000000 bytes and is refused under a
    // limit of 8 GiB.
    if (bytes > limit) {
        throw ComError(E_OUTOFMEMORY, what + " needs " + std::to_string(bytes) + " bytes, more than the " +
                                          std::to_string(limit) +
                                          " bytes a pixel block may take; read the raster in smaller blocks.");
    }
    return bytes;
}

// calloc zeroes the cells, so those not yet filled read as 0. Failure comes back as an empty
// CellMemory, which the constructor must test.
PixelBlock::CellMemory PixelBlock::AllocateCells(std::size_t bytes) noexcept {
    return CellMemory(static_cast<std::byte*>(std::calloc(bytes, 1)));
}

// Shift and mask split the width into full strips and the columns left over: were strips 64 wide,
// 200 columns would give 3 and 8. These initialisers run before the size check, so a negative size
// wraps in unsigned arithmetic until PixelBlockBytes throws.
PixelBlock::PixelBlock(platform::PixelType type, std::int32_t width, std::int32_t height)
    : type_(type),
      cell_size_(PixelByteSize(type)),
      width_(width),
      height_(height),
      full_strips_(static_cast<std::uint32_t>(width) >> kStripShift),
      last_strip_width_(static_cast<std::uint32_t>(width) & kStripMask),
      strip_cells_(std::size_t{kStripWidth} * static_cast<std::uint32_t>(height)) {
    const std::size_t bytes = PixelBlockBytes(type, width, height);
    cells_ = AllocateCells(bytes);
    if (!cells_) {
        throw ComError(E_OUTOFMEMORY, "There is not enough memory for a pixel block of " + SizeText(width, height) +
                                          " cells (" + std::to_string(bytes) + " bytes).");
    }
    // Until SetInside is called, the inside rectangle is as large as the block.
    inside_columns_ = static_cast<std::uint32_t>(width);
    inside_rows_ = static_cast<std::uint32_t>(height);
}

std::int32_t PixelBlock::Width() {
    HostCall("IPixelBlock.Width");
    return width_;
}

std::int32_t PixelBlock::Height() {
    HostCall("IPixelBlock.Height");
    return height_;
}

std::int32_t PixelBlock::PlaneCount() {
    HostCall("IPixelBlock.PlaneCount");
    return 1;
}

platform::PixelType PixelBlock::PixelType(std::int32_t plane) {
    HostCall("IPixelBlock3.PixelType");
    if (plane != 0) ThrowBadCell(plane, 0, 0);
    return type_;
}

// Called for cells not found inside. A cell still within the block gives the outside value; x = -1
// turns into 4294967295, fails the width test and throws.
Variant PixelBlock::ReadOutside(std::int32_t plane, std::int32_t x, std::int32_t y) const {
    // One unsigned comparison per axis catches negative and too-large positions alike.
    if (plane != 0 || static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(width_) ||
        static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(height_)) {
        ThrowBadCell(plane, x, y);
    }
    return outside_value_;
}

namespace {

// A pixel block whose cells are all of type T, read as a Variant of T: GetVal neither asks the
// pixel type nor multiplies by a cell size it does not know. A complex cell is a pair of T, read
// as its real part.
template <class T, std::size_t kValuesPerCell>
class PixelBlockOf final : public PixelBlock {
public:
    using PixelBlock::PixelBlock;

    // The observer is asked first; where there is none, the common call, a cell inside the
    // source, makes no call of its own, so that it needs no registers saved.
    Variant GetVal(std::int32_t plane, std::int32_t x, std::int32_t y) override {
        if (detail::g_host_call_observer != nullptr) [[unlikely]]
            return GetValObserved(plane, x, y);
        return ReadVal(plane, x, y);
    }

private:
    static constexpr std::size_t kCacheLine = 64;
    // Bytes in one row of a full strip, the stretch fetched ahead below.
    static constexpr std::size_t kStripRowBytes = std::size_t{kStripWidth} * kValuesPerCell * sizeof(T);

    Variant GetValObserved(std::int32_t plane, std::int32_t x, std::int32_t y) {
        // Reported before the read, so that a call ending in an exception is reported too.
        HostCall("IPixelBlock3.GetVal");
        return ReadVal(plane, x, y);
    }

    // The cells inside the source lie inside the block, so a cell found inside needs no other
    // check.
    [[gnu::always_inline]] Variant ReadVal(std::int32_t plane, std::int32_t x, std::int32_t y) {
        if (Inside(plane, x, y)) [[likely]] {
            const auto ux = static_cast<std::uint32_t>(x);
            const auto uy = static_cast<std::uint32_t>(y);
            // From cells to values: cell 10 of a block of float pairs starts at value 20, byte 80,
            // which is its real part.
            const std::size_t i = CellIndex(ux, uy) * kValuesPerCell;
            const std::byte* cells = Cells();
            // Helps walks down a column by fetching the cell kPrefetchRows below in the same
            // strip; the test keeps that row within the block.
            if (uy + kPrefetchRows < static_cast<std::uint32_t>(Rows())) {
                __builtin_prefetch(cells + (i + kPrefetchRows * StripRowCells(ux) * kValuesPerCell) * sizeof(T));
            }
            // Helps walks along a row: on entering a strip, the same row of a strip further right
            // is fetched, one cache line at a time. Only full strips qualify, because the offset
            // and the length fetched assume the full strip width.
            if ((ux & kStripMask) == 0 && (ux >> kStripShift) + kPrefetchStrips < FullStrips()) {
                const std::byte* ahead = cells + (i + kPrefetchStrips * StripCells() * kValuesPerCell) * sizeof(T);
                for (std::size_t line = 0; line < kStripRowBytes; line += kCacheLine) __builtin_prefetch(ahead + line);
            }
            return Variant(Load<T>(cells, i));
        }
        return ReadOutside(plane, x, y);
    }
};

}  // namespace

// The value type and count chosen here must together match PixelByteSize of the type: the
// constructor allocates by that size, while GetVal steps by sizeof(T) times the count.
ComPtr<PixelBlock> NewPixelBlock(platform::PixelType type, std::int32_t width, std::int32_t height) {
    switch (type) {
        // Cells of U1, U2 and U4 are read as one whole byte each, not packed.
        case platform::PixelType::U1:
        case platform::PixelType::U2:
        case platform::PixelType::U4:
        case platform::PixelType::UChar: return MakeObject<PixelBlockOf<std::uint8_t, 1>>(type, width, height);
        case platform::PixelType::Char: return MakeObject<PixelBlockOf<std::int8_t, 1>>(type, width, height);
        case platform::PixelType::UShort: return MakeObject<PixelBlockOf<std::uint16_t, 1>>(type, width, height);
        case platform::PixelType::Short: return MakeObject<PixelBlockOf<std::int16_t, 1>>(type, width, height);
        case platform::PixelType::ULong: return MakeObject<PixelBlockOf<std::uint32_t, 1>>(type, width, height);
        case platform::PixelType::Long: return MakeObject<PixelBlockOf<std::int32_t, 1>>(type, width, height);
        case platform::PixelType::Float: return MakeObject<PixelBlockOf<float, 1>>(type, width, height);
        case platform::PixelType::Double: return MakeObject<PixelBlockOf<double, 1>>(type, width, height);
        case platform::PixelType::Complex: return MakeObject<PixelBlockOf<float, 2>>(type, width, height);
        case platform::PixelType::DComplex: return MakeObject<PixelBlockOf<double, 2>>(type, width, height);
        case platform::PixelType::Int64: return MakeObject<PixelBlockOf<std::int64_t, 1>>(type, width, height);
        case platform::PixelType::UInt64: return MakeObject<PixelBlockOf<std::uint64_t, 1>>(type, width, height);
    }
    // A value without a case ends here, before anything is allocated.
    throw ComError(E_INVALIDARG, "A pixel block cannot hold cells of an unknown pixel type.");
}

// The given cells lie side by side, starting with the one for first_column. With 2-byte cells and
// a run from column 60, a piece starting at column 64 is taken from byte (64 - 60) * 2 = 8.
void PixelBlock::StoreRowRun(std::int32_t first_column, std::int32_t row, std::int32_t count,
                             const std::byte* cells) noexcept {
    FillRowRun(first_column, row, count, [&](std::int32_t column, std::int32_t piece, std::byte* to) {
        std::memcpy(to, cells + static_cast<std::size_t>(column - first_column) * cell_size_,
                    static_cast<std::size_t>(piece) * cell_size_);
    });
}

// Strips break both rows at the same columns, so a piece that is contiguous in one is contiguous
// in the other. The two rows must differ, as memcpy does not allow overlap.
void PixelBlock::CopyRowRun(std::int32_t first_column, std::int32_t count, std::int32_t from_row,
                            std::int32_t to_row) noexcept {
    FillRowRun(first_column, to_row, count, [&](std::int32_t column, std::int32_t piece, std::byte* to) {
        const std::size_t from = CellIndex(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(from_row));
        std::memcpy(to, cells_.get() + from * cell_size_, static_cast<std::size_t>(piece) * cell_size_);
    });
}

void PixelBlock::SetInside(std::int32_t first_column, std::int32_t columns, std::int32_t first_row, std::int32_t rows,
                           Variant outside_value) noexcept {
    // Kept within the block, which reading a cell inside counts on.
    const std::int32_t left = std::clamp(first_column, 0, width_);
    const std::int32_t top = std::clamp(first_row, 0, height_);
    inside_column_ = left;
    // The right edge is clamped first and the count taken from it. In a block 12 wide, 10 columns
    // from 5 end at 12, leaving 7; 10 columns from -3 start at 0 and end at 7, also 7. A negative
    // count gives an empty rectangle.
    inside_columns_ = static_cast<std::uint32_t>(std::clamp(first_column + std::max(columns, 0), left, width_) - left);
    inside_row_ = top;
    inside_rows_ = static_cast<std::uint32_t>(std::clamp(first_row + std::max(rows, 0), top, height_) - top);
    outside_value_ = outside_value;
}

// The inside rectangle and outside value travel with the cells they describe. The strip layout is
// not exchanged, which is why type and size must agree.
void PixelBlock::SwapCells(PixelBlock& other) noexcept {
    assert(type_ == other.type_ && width_ == other.width_ && height_ == other.height_);
    std::swap(cells_, other.cells_);
    std::swap(inside_column_, other.inside_column_);
    std::swap(inside_columns_, other.inside_columns_);
    std::swap(inside_row_, other.inside_row_);
    std::swap(inside_rows_, other.inside_rows_);
    std::swap(outside_value_, other.outside_value_);
}

// Throws on both paths, which callers rely on, as they would otherwise go on to return a value. A
// wrong plane is reported ahead of a wrong position.
void PixelBlock::ThrowBadCell(std::int32_t plane, std::int32_t x, std::int32_t y) const {
    if (plane != 0) {
        throw ComError(E_INVALIDARG,
                       "The pixel block has one plane, 0; plane " + std::to_string(plane) + " does not exist.");
    }
    throw ComError(E_INVALIDARG, "The cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                     ") lies outside the pixel block of " + SizeText(width_, height_) + " cells.");
}

}  // namespace platform
