/*
 * Keeps one plane of cells in a single zeroed allocation and hands them out one at a time as
 * Variants. Building a block first checks its byte count against the process-wide limit, then
 * allocates, then marks the whole block as lying over the source. SetInside later narrows that
 * marked window without touching the cells. GetVal tests a position against the block, then
 * against the window, and loads from memory only when both tests pass.
 */
#include "platform/raster/pixel_block_object.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "platform/com/com_error.h"
#include "platform/com/host_call.h"
#include "platform/raster/pixel_block_limit.h"

namespace platform {
namespace {

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

template <class T>
T Load(const std::byte* cells, std::size_t index) noexcept {
    // Copying through memcpy reads a T out of raw bytes without breaking the aliasing or alignment
    // rules; a cast pointer would not promise that.
    T value;
    std::memcpy(&value, cells + index * sizeof(T), sizeof(T));
    return value;
}

// A complex cell is a (real, imaginary) pair; it reads as its real part.
template <class T>
T LoadReal(const std::byte* cells, std::size_t index) noexcept {
    T value;
    // The index counts pairs, so it is scaled by two components: Complex cell 3 starts at byte 3 *
    // 2 * 4 = 24, and its imaginary part at byte 28 is skipped.
    std::memcpy(&value, cells + index * 2 * sizeof(T), sizeof(T));
    return value;
}

}  // namespace

std::size_t PixelBlockBytes(platform::PixelType type, std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) {
        throw ComError(E_INVALIDARG, "A pixel block must be at least 1 x 1 cells; " +
                                         SizeText(width, height) + " was asked for.");
    }
    // Both sides are widened before multiplying, since 65536 x 65536 already exceeds 32 bits. Two
    // positive 32-bit sizes multiply to less than 2^62, so this product cannot overflow.
    const std::uint64_t cells = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::size_t cell_bytes = PixelByteSize(type);
    const std::size_t limit = PixelBlockByteLimit();
    const std::string what = "A pixel block of " + SizeText(width, height) + " " + PixelTypeName(type) + " cells";
    // Dividing the maximum tests for overflow without causing it. With a 64-bit size_t the check
    // still matters: close to 2^62 DComplex cells of 16 bytes would need about 2^66 bytes, and the
    // product would wrap to a small number that passes the limit.
    if (cells > std::numeric_limits<std::size_t>::max() / cell_bytes) {
        throw ComError(E_OUTOFMEMORY, what + " needs more bytes than this machine can address; "
                                             "read the raster in smaller blocks.");
    }
    const std::size_t bytes = static_cast<std::size_t>(cells) * cell_bytes;
    // A block of exactly the limit is allowed; only one larger is refused.
    if (bytes > limit) {
        throw ComError(E_OUTOFMEMORY, what + " needs " + std::to_string(bytes) + " bytes, more than the " +
                                          std::to_string(limit) +
                                          " bytes a pixel block may take; read the raster in smaller blocks.");
    }
    return bytes;
}

// Large blocks sit on huge pages: a walk down a column touches a new small page at every cell,
// which would cost a page-table walk each time; on huge pages it costs none.
PixelBlock::CellMemory PixelBlock::AllocateCells(std::size_t bytes) noexcept {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const bool huge = bytes >= kHugePage;
    // aligned_alloc is given a whole multiple of its alignment, so a large size is rounded up:
    // 3,000,000 bytes become two pages of 2 MiB, 4,194,304 bytes. A small request is at least one
    // byte, because malloc(0) may return null and would look like a failure.
    const std::size_t rounded = huge ? (bytes + kHugePage - 1) / kHugePage * kHugePage : std::max<std::size_t>(bytes, 1);
    void* memory = huge ? std::aligned_alloc(kHugePage, rounded) : std::malloc(rounded);
    if (memory == nullptr) return nullptr;
    // The advice comes before the memset because the memset is what first touches the pages. Its
    // result is ignored: if the kernel declines, the block works the same on ordinary pages.
    if (huge) static_cast<void>(madvise(memory, rounded, MADV_HUGEPAGE));
    std::memset(memory, 0, rounded);
    // Memory from malloc and from aligned_alloc is both released with std::free, so one deleter,
    // FreeCells, serves either branch.
    return CellMemory(static_cast<std::byte*>(memory));
}

// The size check throws before any cell memory is taken, and a failed allocation, which
// AllocateCells reports as null, becomes a ComError here.
PixelBlock::PixelBlock(platform::PixelType type, std::int32_t width, std::int32_t height)
    : type_(type), cell_size_(PixelByteSize(type)), width_(width), height_(height) {
    const std::size_t bytes = PixelBlockBytes(type, width, height);
    cells_ = AllocateCells(bytes);
    if (!cells_) {
        throw ComError(E_OUTOFMEMORY, "There is not enough memory for a pixel block of " +
                                          SizeText(width, height) + " cells (" + std::to_string(bytes) +
                                          " bytes).");
    }
    // Until SetInside is called the whole block counts as inside, so unwritten cells read as zero
    // and not as the outside value. The casts keep the values because PixelBlockBytes has already
    // refused sizes below 1.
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
    // The zeros are placeholders: for a plane other than 0, ThrowBadCell reports the plane and
    // ignores the position.
    if (plane != 0) ThrowBadCell(plane, 0, 0);
    return type_;
}

Variant PixelBlock::GetVal(std::int32_t plane, std::int32_t x, std::int32_t y) {
    HostCall("IPixelBlock3.GetVal");
    // One unsigned comparison per axis catches negative and too-large positions alike.
    if (plane != 0 || static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(width_) ||
        static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(height_)) {
        ThrowBadCell(plane, x, y);
    }
    // The offset from the window's start is compared unsigned, as above. With a window of 5
    // columns from column 3, x = 2 gives -1, which wraps to 4294967295 and is outside; x = 7 gives
    // 4 and is inside; x = 8 gives 5 and is outside.
    if (static_cast<std::uint32_t>(x - inside_column_) >= inside_columns_ ||
        static_cast<std::uint32_t>(y - inside_row_) >= inside_rows_) {
        // The outside value is passed on as a double whatever the block's pixel type, so a reader
        // of a UChar block must be ready for both.
        return Variant(outside_value_);
    }
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    const std::byte* cells = cells_.get();
    // Walks down a column stride a whole row per cell, further than the processor's own
    // prefetcher looks ahead; asking for the cell some rows below keeps such walks in cache and
    // costs a walk along a row next to nothing.
    if (y + kPrefetchRows < height_) {
        // The row test keeps the computed address within the block; the last 16 rows are read
        // without a prefetch.
        __builtin_prefetch(cells + (i + kPrefetchRows * static_cast<std::size_t>(width_)) * cell_size_);
    }
    // Each case scales the index by the size of the type it loads, not by cell_size_, so these
    // types must agree with PixelByteSize, and with PixelVarType for what the caller is told to
    // expect. U1, U2 and U4 are read as whole bytes with no unpacking.
    switch (type_) {
        case platform::PixelType::U1:
        case platform::PixelType::U2:
        case platform::PixelType::U4:
        case platform::PixelType::UChar: return Variant(Load<std::uint8_t>(cells, i));
        case platform::PixelType::Char: return Variant(Load<std::int8_t>(cells, i));
        case platform::PixelType::UShort: return Variant(Load<std::uint16_t>(cells, i));
        case platform::PixelType::Short: return Variant(Load<std::int16_t>(cells, i));
        case platform::PixelType::ULong: return Variant(Load<std::uint32_t>(cells, i));
        case platform::PixelType::Long: return Variant(Load<std::int32_t>(cells, i));
        case platform::PixelType::Float: return Variant(Load<float>(cells, i));
        case platform::PixelType::Double: return Variant(Load<double>(cells, i));
        case platform::PixelType::Complex: return Variant(LoadReal<float>(cells, i));
        case platform::PixelType::DComplex: return Variant(LoadReal<double>(cells, i));
        case platform::PixelType::Int64: return Variant(Load<std::int64_t>(cells, i));
        case platform::PixelType::UInt64: return Variant(Load<std::uint64_t>(cells, i));
    }
    return Variant();
}

// Nothing is checked here. Zero columns or rows make every cell read as the outside value; counts
// must not be negative, since a negative one turns into a huge unsigned count and lets cells
// outside the window through.
void PixelBlock::SetInside(std::int32_t first_column, std::int32_t columns, std::int32_t first_row,
                           std::int32_t rows, double outside_value) noexcept {
    inside_column_ = first_column;
    inside_columns_ = static_cast<std::uint32_t>(columns);
    inside_row_ = first_row;
    inside_rows_ = static_cast<std::uint32_t>(rows);
    outside_value_ = outside_value;
}

// When plane and position are both wrong, only the plane is reported.
void PixelBlock::ThrowBadCell(std::int32_t plane, std::int32_t x, std::int32_t y) const {
    if (plane != 0) {
        throw ComError(E_INVALIDARG, "The pixel block has one plane, 0; plane " + std::to_string(plane) +
                                         " does not exist.");
    }
    throw ComError(E_INVALIDARG, "The cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                     ") lies outside the pixel block of " + SizeText(width_, height_) +
                                     " cells.");
}

}  // namespace platform
