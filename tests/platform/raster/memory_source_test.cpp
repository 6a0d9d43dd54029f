/*
 * Exercises the in-memory raster source directly, without a raster or pixel block on top. Sources
 * are built from doubles, complex pairs or raw bytes together with a grid description, then read
 * back through typed windows or asked for their extent. The rest of the tests cover refusals:
 * windows outside the grid, values the pixel type can't represent and cell data that doesn't match
 * the grid, each reported as a ComError.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/com/com_error.h"

namespace {

using headless::MemoryGrid;
using headless::MemoryRasterSource;
using platform::PixelType;

// Sets only the pixel type and relies on the grid's defaults of one column and one row. The
// refusal tests depend on that: one value fits, two don't.
MemoryGrid OneCell(PixelType type) {
    MemoryGrid grid;
    grid.pixel_type = type;
    return grid;
}

// The far corner is derived from the near one: xmax = 1000 + 4 * 25 = 1100 and ymax = 5000 + 3 *
// 12.5 = 5037.5. Unequal cell sides would expose a mix-up of width and height.
TEST(MemoryRasterSource, ExtentRunsFromTheCornerByTheCellSize) {
    MemoryGrid grid;
    grid.columns = 4;
    grid.rows = 3;
    grid.xmin = 1000;
    grid.ymin = 5000;
    grid.cell_width = 25;
    grid.cell_height = 12.5;
    auto source = MemoryRasterSource::FromValues(grid, std::vector<double>(12, 0));
    const platform::MapExtent e = source->Extent();
    EXPECT_EQ(e.xmin, 1000.0);
    EXPECT_EQ(e.ymin, 5000.0);
    EXPECT_EQ(e.xmax, 1100.0);
    EXPECT_EQ(e.ymax, 5037.5);
}

TEST(MemoryRasterSource, ReadsAWindowRowMajorFromItsTopRow) {
    MemoryGrid grid;
    grid.columns = 3;
    grid.rows = 3;
    grid.pixel_type = PixelType::Short;
    auto source = MemoryRasterSource::FromValues(grid, {1, 2, 3, 4, 5, 6, 7, 8, -9});
    std::int16_t cells[4] = {};
    // Arguments are column, row, width and height. The grid's rows are 1 2 3, 4 5 6 and 7 8 -9, so
    // starting at column 1, row 1 gives 5 6 and then 8 -9.
    source->ReadWindow(1, 1, 2, 2, cells);
    EXPECT_EQ(std::vector<std::int16_t>(cells, cells + 4), (std::vector<std::int16_t>{5, 6, 8, -9}));
}

// Each window breaks one rule: the first needs columns 1 and 2 of a grid that ends at column 1,
// the second starts above the top row, the third has no width.
TEST(MemoryRasterSource, RefusesWindowsOutsideItsGrid) {
    MemoryGrid grid;
    grid.columns = 2;
    grid.rows = 2;
    auto source = MemoryRasterSource::FromValues(grid, {1, 2, 3, 4});
    double cells[4];
    EXPECT_THROW(source->ReadWindow(1, 0, 2, 1, cells), platform::ComError);
    EXPECT_THROW(source->ReadWindow(0, -1, 1, 1, cells), platform::ComError);
    EXPECT_THROW(source->ReadWindow(0, 0, 0, 1, cells), platform::ComError);
}

struct Unholdable {
    PixelType type;
    double value;
};

// Values are refused rather than silently truncated or wrapped.
TEST(MemoryRasterSource, RefusesValuesItsPixelTypeCannotHold) {
    // Most integer rows use the first value past an end of the range, such as 256 and -1 for
    // UChar. Short gets a fraction instead, and Long also gets NaN. The 64-bit limits need care:
    // 2^63 - 1 has no exact double and rounds to 2^63, so comparing against the converted maximum
    // would let 2^63 through.
    const Unholdable cases[] = {
        {PixelType::U1, 2},
        {PixelType::U2, 4},
        {PixelType::U4, 16},
        {PixelType::UChar, 256},
        {PixelType::UChar, -1},
        {PixelType::Char, 128},
        {PixelType::Short, 2.5},
        {PixelType::UShort, 65536},
        {PixelType::Long, 2147483648.0},
        {PixelType::ULong, -1},
        {PixelType::Int64, 0x1p63},
        {PixelType::UInt64, 0x1p64},
        {PixelType::Long, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Unholdable& c : cases) {
        SCOPED_TRACE(std::string(platform::PixelTypeName(c.type)) + " " + std::to_string(c.value));
        EXPECT_THROW(MemoryRasterSource::FromValues(OneCell(c.type), {c.value}), platform::ComError);
    }
}

// Three kinds of mismatch: two values for one cell, three bytes where a Float cell takes four, and
// a complex value for a real pixel type.
TEST(MemoryRasterSource, RefusesCellsThatDoNotFitItsGrid) {
    EXPECT_THROW(MemoryRasterSource::FromValues(OneCell(PixelType::Double), {1, 2}), platform::ComError);
    EXPECT_THROW(MemoryRasterSource(OneCell(PixelType::Float), std::vector<std::byte>(3)), platform::ComError);
    EXPECT_THROW(MemoryRasterSource::FromComplexValues(OneCell(PixelType::Double), {{1, 2}}), platform::ComError);
}

TEST(MemoryRasterSource, StoresComplexCellsAsRealImaginaryPairs) {
    auto source = MemoryRasterSource::FromComplexValues(OneCell(PixelType::Complex), {{1.5, -2.0}});
    // One Complex cell fills two floats, so a one-by-one window needs a buffer of two elements.
    float pair[2] = {};
    source->ReadWindow(0, 0, 1, 1, pair);
    EXPECT_EQ(pair[0], 1.5f);
    EXPECT_EQ(pair[1], -2.0f);
}

}  // namespace
