#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/com/com_object.h"
#include "platform/raster/pixel_block.h"
#include "platform/raster/pixel_type.h"

namespace platform {

// The bytes a pixel block of that size takes. Throws ComError, before anything is allocated,
// for a size that is not positive, whose byte count overflows, or that exceeds the pixel-block
// memory limit.
std::size_t PixelBlockBytes(PixelType type, std::int32_t width, std::int32_t height);

// The platform's pixel block: one plane of Width x Height cells in their own pixel type,
// row-major from the top row. A raster fills it and marks which cells lie over its source;
// the rest read as the value set for outside cells.
class PixelBlock final : public ComObject<IPixelBlock3> {
public:
    PixelBlock(platform::PixelType type, std::int32_t width, std::int32_t height);

    std::int32_t Width() override;
    std::int32_t Height() override;
    std::int32_t PlaneCount() override;
    platform::PixelType PixelType(std::int32_t plane) override;
    Variant GetVal(std::int32_t plane, std::int32_t x, std::int32_t y) override;

    platform::PixelType CellType() const noexcept { return type_; }
    std::int32_t Columns() const noexcept { return width_; }
    std::int32_t Rows() const noexcept { return height_; }
    std::byte* Cells() noexcept { return cells_.get(); }

    // Columns [first_column, first_column + columns) of rows [first_row, first_row + rows) hold
    // source cells; every other cell reads as `outside_value`.
    void SetInside(std::int32_t first_column, std::int32_t columns, std::int32_t first_row,
                   std::int32_t rows, double outside_value) noexcept;

private:
    [[noreturn]] void ThrowBadCell(std::int32_t plane, std::int32_t x, std::int32_t y) const;

    static constexpr std::int32_t kPrefetchRows = 16;

    struct FreeCells {
        void operator()(std::byte* cells) const noexcept { std::free(cells); }
    };
    using CellMemory = std::unique_ptr<std::byte, FreeCells>;
    static CellMemory AllocateCells(std::size_t bytes) noexcept;

    platform::PixelType type_;
    std::size_t cell_size_;
    std::int32_t width_;
    std::int32_t height_;
    CellMemory cells_;
    std::int32_t inside_column_ = 0;
    std::uint32_t inside_columns_ = 0;
    std::int32_t inside_row_ = 0;
    std::uint32_t inside_rows_ = 0;
    double outside_value_ = 0.0;
};

}  // namespace platform
