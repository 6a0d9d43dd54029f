/*
 * Checks how a cursor cuts a raster into blocks: which blocks it hands over, in what order, with
 * which cells, and how it ends or fails. A cursor is given a raster with InitByRaster and a block
 * size with UpdateBlockSize, then asked for blocks with NextBlock until it returns a null pointer.
 * NextBlock reports each block's place and size through its reference arguments. The parameterized
 * test compares whole walks with expected lists, and the remaining tests cover cell contents,
 * exhaustion, restarting and refusals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/com/com_error.h"
#include "platform/raster/pixel_block_cursor.h"
#include "tests/platform/raster/raster_test_support.h"

namespace {

using platform::ComPtr;

// One step of a walk: the block's top-left cell in the grid and its size after cutting at the
// edge. The defaulted comparison lets whole walks be compared as vectors.
struct Handed {
    std::int32_t column, row, width, height;
    friend bool operator==(const Handed&, const Handed&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Handed.
// Without it, a failed comparison would print raw bytes.
void PrintTo(const Handed& h, std::ostream* os) {
    *os << "(" << h.column << ", " << h.row << ", " << h.width << " x " << h.height << ")";
}

// Walks the raster as the exports do and notes what each NextBlock handed over.
std::vector<Handed> Walk(const ComPtr<platform::IRaster>& raster, std::int32_t block_width, std::int32_t block_height) {
    ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
    cursor->InitByRaster(raster.Get());
    cursor->UpdateBlockSize(block_width, block_height);
    std::vector<Handed> handed;
    // NextBlock overwrites all four. A block at the right or bottom edge comes back smaller than
    // the requested size, so the size must be read again after each call.
    std::int32_t column = 0, row = 0, width = block_width, height = block_height;
    // The pointer declared in the condition is both the block and the end test: a null pointer
    // stops the loop.
    while (ComPtr<platform::IPixelBlock> block = cursor->NextBlock(column, row, width, height)) {
        EXPECT_EQ(block->Width(), width);
        EXPECT_EQ(block->Height(), height);
        handed.push_back({column, row, width, height});
    }
    return handed;
}

ComPtr<platform::IRaster> Grid(std::int32_t columns, std::int32_t rows) {
    headless::MemoryGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.pixel_type = platform::PixelType::UChar;
    // Both factors are widened before the multiplication, so the cell count isn't computed in 32
    // bits. All cells hold 7, because the tests using this grid look at block shapes and not at
    // contents.
    return headless::MakeMemoryRaster(
        grid, std::vector<double>(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 7));
}

struct CursorCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // made of characters valid in an identifier.
    const char* name;
    std::int32_t columns, rows, block_width, block_height;
    std::vector<Handed> expected;
};

class CursorOrder : public ::testing::TestWithParam<CursorCase> {};

// A grid of 2500 columns in blocks of 1000 gives starts at 0, 1000 and 2000, the last cut to 500
// columns.
TEST_P(CursorOrder, HandsBlocksOverInGridOrderCutAtTheEdge) {
    const CursorCase& c = GetParam();
    EXPECT_EQ(Walk(Grid(c.columns, c.rows), c.block_width, c.block_height), c.expected);
}

// ExactFit guards the boundary: 2000 columns make two blocks of 1000 and no empty third one. In
// the 5 by 3 grid with 2 by 2 blocks, columns start at 0, 2 and 4 and rows at 0 and 2. That makes
// six blocks, with the columns running fastest and the corner block down to a single cell.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CursorOrder,
    ::testing::Values(
        CursorCase{
            "ColumnBlocksOfAWideGrid", 2500, 2, 1000, 2, {{0, 0, 1000, 2}, {1000, 0, 1000, 2}, {2000, 0, 500, 2}}},
        CursorCase{"RowBlocksOfATallGrid", 3, 1001, 3, 1000, {{0, 0, 3, 1000}, {0, 1000, 3, 1}}},
        CursorCase{"OneBlockOfANarrowGrid", 999, 1, 1000, 1, {{0, 0, 999, 1}}},
        CursorCase{"ExactFit", 2000, 1, 1000, 1, {{0, 0, 1000, 1}, {1000, 0, 1000, 1}}},
        CursorCase{"LeftToRightThenTopToBottom",
                   5,
                   3,
                   2,
                   2,
                   {{0, 0, 2, 2}, {2, 0, 2, 2}, {4, 0, 1, 2}, {0, 2, 2, 1}, {2, 2, 2, 1}, {4, 2, 1, 1}}},
        CursorCase{"BlockLargerThanTheGrid", 4, 3, 100000, 100000, {{0, 0, 4, 3}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PixelBlockCursor, BlocksHoldTheirCellsOfTheRaster) {
    headless::MemoryGrid grid;
    grid.columns = 5;
    grid.rows = 3;
    auto raster = headless::MakeMemoryRaster(grid, raster_test::Counting(5, 3));
    ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
    cursor->InitByRaster(raster.Get());
    cursor->UpdateBlockSize(2, 2);
    // The zeros don't limit the blocks; the size comes from UpdateBlockSize.
    std::int32_t column = 0, row = 0, width = 0, height = 0;
    std::vector<std::vector<double>> blocks;
    while (auto block = cursor->NextBlock(column, row, width, height)) {
        blocks.push_back(raster_test::Cells(*block.As<platform::IPixelBlock3>()));
    }
    // The raster counts 1 to 15 in rows of five. The first block takes 1 2 from the top row and 6
    // 7 from the row below; the third is one column wide, so it holds just 5 and 10.
    const std::vector<std::vector<double>> expected = {{1, 2, 6, 7}, {3, 4, 8, 9}, {5, 10}, {11, 12}, {13, 14}, {15}};
    EXPECT_EQ(blocks, expected);
}

// After the end, further calls keep returning null and leave the arguments at the last block, here
// (0, 0, 3 x 1). A caller must therefore test the pointer, since the values alone don't show that
// the walk is over.
TEST(PixelBlockCursor, StaysExhaustedAndLeavesTheValuesAlone) {
    auto raster = Grid(3, 1);
    ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
    cursor->InitByRaster(raster.Get());
    cursor->UpdateBlockSize(3, 1);
    std::int32_t column = 0, row = 0, width = 3, height = 1;
    ASSERT_TRUE(cursor->NextBlock(column, row, width, height));
    EXPECT_FALSE(cursor->NextBlock(column, row, width, height));
    EXPECT_FALSE(cursor->NextBlock(column, row, width, height));
    EXPECT_EQ((Handed{column, row, width, height}), (Handed{0, 0, 3, 1}));
}

// A second InitByRaster rewinds an exhausted cursor, even with the same raster, and a block
// follows without another call to UpdateBlockSize.
TEST(PixelBlockCursor, InitByRasterStartsOver) {
    auto raster = Grid(2, 1);
    ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
    cursor->InitByRaster(raster.Get());
    cursor->UpdateBlockSize(2, 1);
    std::int32_t column = 0, row = 0, width = 0, height = 0;
    ASSERT_TRUE(cursor->NextBlock(column, row, width, height));
    ASSERT_FALSE(cursor->NextBlock(column, row, width, height));
    cursor->InitByRaster(raster.Get());
    EXPECT_TRUE(cursor->NextBlock(column, row, width, height));
}

// Covers a walk begun before any raster was set, a null raster, a zero width and a negative
// height.
TEST(PixelBlockCursor, RefusesToRunWithoutARasterOrWithAnEmptyBlockSize) {
    ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
    std::int32_t column = 0, row = 0, width = 1, height = 1;
    EXPECT_THROW(cursor->NextBlock(column, row, width, height), platform::ComError);
    EXPECT_THROW(cursor->InitByRaster(nullptr), platform::ComError);
    EXPECT_THROW(cursor->UpdateBlockSize(0, 1000), platform::ComError);
    EXPECT_THROW(cursor->UpdateBlockSize(1000, -1), platform::ComError);
}

TEST(PixelBlockCursor, ABlockBeyondTheMemoryLimitFailsAsAComError) {
    auto raster = Grid(100, 10);
    // Set after the raster is built, so the raster's own cells are already in place. The block
    // wants 100 * 10 one-byte cells, 1000 bytes against a limit of 500.
    raster_test::ByteLimit limit(500);
    ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
    cursor->InitByRaster(raster.Get());
    cursor->UpdateBlockSize(100, 10);
    std::int32_t column = 0, row = 0, width = 100, height = 10;
    EXPECT_THROW(cursor->NextBlock(column, row, width, height), platform::ComError);
}

}  // namespace
