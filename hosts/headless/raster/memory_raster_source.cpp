/*
 * Keeps a raster's cells as one packed byte buffer and serves rectangular windows of it by copying
 * rows. The factories turn doubles or complex numbers into the grid's pixel type, then hand the
 * bytes to the constructor, which checks the buffer size whichever way it was made. Sizes are
 * checked before any cell is written or read, and a mismatch raises ComError.
 */
#include "hosts/headless/raster/memory_raster_source.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/com/com_error.h"

namespace headless {
namespace {

using platform::ComError;
using platform::PixelType;

// The sign is tested before the casts, since a negative size would turn into a huge unsigned one.
// Multiplying as std::size_t matters too: 50000 x 50000 is 2,500,000,000 cells, more than an int32
// can hold.
std::size_t CellCount(const MemoryGrid& grid) {
    if (grid.columns <= 0 || grid.rows <= 0) {
        throw ComError(platform::E_INVALIDARG, "A memory raster needs at least one cell.");
    }
    return static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
}

[[noreturn]] void ThrowUnholdable(double value, PixelType type) {
    throw ComError(platform::E_INVALIDARG, "The value " + std::to_string(value) + " cannot be held by a " +
                                               platform::PixelTypeName(type) + " cell.");
}

// The whole value in [low, high] as T; anything else is refused rather than truncated.
template <class T>
void StoreWhole(double value, double low, double high, PixelType type, std::byte* to) {
    // The range test is written as a negation so that NaN, which fails both comparisons, is
    // refused as well. It has to precede the cast, which is undefined for a value out of range.
    // For U2, 3 is stored, while 4 and 2.5 are refused.
    if (!(value >= low && value <= high) || value != std::floor(value)) ThrowUnholdable(value, type);
    const T cell = static_cast<T>(value);
    std::memcpy(to, &cell, sizeof cell);
}

// Meant for types of up to 32 bits, whose limits a double holds exactly. The int64 maximum would
// round up to 2^63, let that value pass the range test and overflow the cast, so 64-bit types call
// StoreWhole with their own bounds.
template <class T>
void StoreInteger(double value, PixelType type, std::byte* to) {
    StoreWhole<T>(value, static_cast<double>(std::numeric_limits<T>::lowest()),
                  static_cast<double>(std::numeric_limits<T>::max()), type, to);
}

template <class T>
void StoreReal(double value, double imaginary, std::byte* to) {
    const T pair[2] = {static_cast<T>(value), static_cast<T>(imaginary)};
    std::memcpy(to, pair, sizeof pair);
}

// Writes one cell in the native encoding at `to`, which must have room for it. U1, U2 and U4 cells
// take a whole byte each and are not packed together.
void Store(double value, PixelType type, std::byte* to) {
    switch (type) {
        case PixelType::U1: return StoreWhole<std::uint8_t>(value, 0, 1, type, to);
        case PixelType::U2: return StoreWhole<std::uint8_t>(value, 0, 3, type, to);
        case PixelType::U4: return StoreWhole<std::uint8_t>(value, 0, 15, type, to);
        case PixelType::UChar: return StoreInteger<std::uint8_t>(value, type, to);
        case PixelType::Char: return StoreInteger<std::int8_t>(value, type, to);
        case PixelType::UShort: return StoreInteger<std::uint16_t>(value, type, to);
        case PixelType::Short: return StoreInteger<std::int16_t>(value, type, to);
        case PixelType::ULong: return StoreInteger<std::uint32_t>(value, type, to);
        case PixelType::Long: return StoreInteger<std::int32_t>(value, type, to);
        // The largest doubles below 2^63 and 2^64 are the largest that these types hold.
        case PixelType::Int64: return StoreWhole<std::int64_t>(value, -0x1p63, std::nextafter(0x1p63, 0.0), type, to);
        case PixelType::UInt64: return StoreWhole<std::uint64_t>(value, 0, std::nextafter(0x1p64, 0.0), type, to);
        case PixelType::Float: {
            // Precision may be lost here without an error, unlike in the integer cases: 0.1
            // becomes the nearest float.
            const auto cell = static_cast<float>(value);
            std::memcpy(to, &cell, sizeof cell);
            return;
        }
        case PixelType::Double: std::memcpy(to, &value, sizeof value); return;
        case PixelType::Complex: return StoreReal<float>(value, 0.0, to);
        case PixelType::DComplex: return StoreReal<double>(value, 0.0, to);
    }
}

}  // namespace

MemoryRasterSource::MemoryRasterSource(const MemoryGrid& grid, std::vector<std::byte> cells)
    : grid_(grid), cells_(std::move(cells)) {
    const std::size_t needed = CellCount(grid) * platform::PixelByteSize(grid.pixel_type);
    // Tests the member because the parameter has been moved from by now. A 3 x 2 grid of Short
    // cells needs 6 x 2 = 12 bytes, and a longer buffer is refused just like a shorter one.
    if (cells_.size() != needed) {
        throw ComError(platform::E_INVALIDARG, "A memory raster of " + std::to_string(grid.columns) + " x " +
                                                   std::to_string(grid.rows) + " cells needs " +
                                                   std::to_string(needed) + " bytes, not " +
                                                   std::to_string(cells_.size()) + ".");
    }
}

std::shared_ptr<MemoryRasterSource> MemoryRasterSource::FromValues(const MemoryGrid& grid,
                                                                   const std::vector<double>& values) {
    const std::size_t count = CellCount(grid);
    if (values.size() != count) {
        throw ComError(platform::E_INVALIDARG, "A memory raster of " + std::to_string(count) + " cells was given " +
                                                   std::to_string(values.size()) + " values.");
    }
    const std::size_t cell_bytes = platform::PixelByteSize(grid.pixel_type);
    std::vector<std::byte> cells(count * cell_bytes);
    // Values and cells share one order, so value i goes to byte i * cell_bytes. With 3 columns,
    // value 4 is the second cell of the second row from the top.
    for (std::size_t i = 0; i < count; ++i) Store(values[i], grid.pixel_type, cells.data() + i * cell_bytes);
    return std::make_shared<MemoryRasterSource>(grid, std::move(cells));
}

std::shared_ptr<MemoryRasterSource> MemoryRasterSource::FromComplexValues(
    const MemoryGrid& grid, const std::vector<std::complex<double>>& values) {
    const bool single = grid.pixel_type == PixelType::Complex;
    // Other pixel types are refused, since storing only the real part would silently drop the
    // imaginary one. After this test, not `single` can only mean DComplex.
    if (!single && grid.pixel_type != PixelType::DComplex) {
        throw ComError(platform::E_INVALIDARG, "Complex values need a Complex or DComplex memory raster.");
    }
    const std::size_t count = CellCount(grid);
    if (values.size() != count) {
        throw ComError(platform::E_INVALIDARG, "A memory raster of " + std::to_string(count) + " cells was given " +
                                                   std::to_string(values.size()) + " values.");
    }
    const std::size_t cell_bytes = platform::PixelByteSize(grid.pixel_type);
    std::vector<std::byte> cells(count * cell_bytes);
    for (std::size_t i = 0; i < count; ++i) {
        std::byte* to = cells.data() + i * cell_bytes;
        if (single) {
            StoreReal<float>(values[i].real(), values[i].imag(), to);
        } else {
            StoreReal<double>(values[i].real(), values[i].imag(), to);
        }
    }
    return std::make_shared<MemoryRasterSource>(grid, std::move(cells));
}

// The grid stores the lower-left corner, so the far edges are derived from it: corner (10, 20)
// with 4 columns and 3 rows of 5 x 5 cells reaches to (30, 35).
platform::MapExtent MemoryRasterSource::Extent() const {
    return {grid_.xmin, grid_.ymin, grid_.xmin + grid_.columns * grid_.cell_width,
            grid_.ymin + grid_.rows * grid_.cell_height};
}

void MemoryRasterSource::ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                                    void* cells) {
    // Compares with the space left instead of adding, because column + columns could overflow. The
    // tests for negative values come first and keep the subtraction in range. In a grid of 10
    // columns, column 8 leaves 2, so a width of 2 passes and 3 is refused.
    if (column < 0 || row < 0 || columns <= 0 || rows <= 0 || columns > grid_.columns - column ||
        rows > grid_.rows - row) {
        throw ComError(platform::E_INVALIDARG, "The window of " + std::to_string(columns) + " x " +
                                                   std::to_string(rows) + " cells at (" + std::to_string(column) +
                                                   ", " + std::to_string(row) + ") lies outside the memory raster.");
    }
    const std::size_t cell_bytes = platform::PixelByteSize(grid_.pixel_type);
    const std::size_t row_bytes = static_cast<std::size_t>(columns) * cell_bytes;
    auto* to = static_cast<std::byte*>(cells);
    for (std::int32_t r = 0; r < rows; ++r) {
        // Skips the full grid rows above, then the cells to the left. With 10 columns and 2-byte
        // cells, a window at column 3, row 2 starts at byte (2 * 10 + 3) * 2 = 46. The output rows
        // follow each other without gaps, so the caller's buffer must hold columns * rows cells.
        const std::size_t from = (static_cast<std::size_t>(row + r) * static_cast<std::size_t>(grid_.columns) +
                                  static_cast<std::size_t>(column)) *
                                 cell_bytes;
        std::memcpy(to + static_cast<std::size_t>(r) * row_bytes, cells_.data() + from, row_bytes);
    }
}

platform::ComPtr<platform::IRaster> MakeMemoryRaster(const MemoryGrid& grid, const std::vector<double>& values) {
    return platform::CreateRaster(MemoryRasterSource::FromValues(grid, values));
}

}  // namespace headless
