#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/raster/raster_props.h"
#include "tests/platform/raster/raster_test_support.h"

// A pixel block keeps its cells in strips of columns. Blocks of widths on both sides of the strip
// edges, filled through a raster by each of the reader's ways of filling them, must give every
// cell back through GetVal where it belongs.
namespace {

using platform::ComPtr;
using platform::IRasterProps;
using platform::PixelType;
using raster_test::RecordingSource;
using raster_test::Window;

constexpr double N = -9999;  // the rasters' no-data value

// The value of source cell (column, row) of a source `columns` wide: distinct for every cell.
double SourceValue(std::int32_t columns, std::int32_t column, std::int32_t row) {
    return static_cast<double>(row) * columns + column + 1;
}

// A source of columns x rows cells of 1 x 1 from (0, 0) holding SourceValue; a complex cell holds
// the negated value as its imaginary part, so that reading the wrong half shows.
std::shared_ptr<RecordingSource> CountingSource(PixelType type, std::int32_t columns, std::int32_t rows) {
    headless::MemoryGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.pixel_type = type;
    grid.no_data = N;
    std::vector<double> values;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) values.push_back(SourceValue(columns, c, r));
    }
    if (type == PixelType::Complex || type == PixelType::DComplex) {
        std::vector<std::complex<double>> pairs;
        for (double v : values) pairs.emplace_back(v, -v);
        return std::make_shared<RecordingSource>(headless::MemoryRasterSource::FromComplexValues(grid, pairs));
    }
    return std::make_shared<RecordingSource>(headless::MemoryRasterSource::FromValues(grid, values));
}

// Every cell of the block read with GetVal against `expected`; names the first that differs.
::testing::AssertionResult HoldsEveryCell(platform::IPixelBlock3& block,
                                          const std::function<double(std::int32_t, std::int32_t)>& expected) {
    for (std::int32_t y = 0; y < block.Height(); ++y) {
        for (std::int32_t x = 0; x < block.Width(); ++x) {
            const double got = block.GetVal(0, x, y).ToDouble();
            if (got != expected(x, y)) {
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") reads " << got << " instead of " << expected(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

bool AllOneRow(const std::vector<Window>& windows) {
    for (const Window& w : windows) {
        if (w.rows != 1) return false;
    }
    return !windows.empty();
}

// Float, double and double-complex cells: 4, 8 and 16 bytes a cell.
class BlockLayout : public ::testing::TestWithParam<std::tuple<PixelType, std::int32_t>> {
protected:
    PixelType Type() const { return std::get<0>(GetParam()); }
    std::int32_t Width() const { return std::get<1>(GetParam()); }

    // A raster over `source` whose grid is put to columns x rows over the given extent.
    static ComPtr<platform::IRaster> RasterOver(const std::shared_ptr<RecordingSource>& source, std::int32_t columns,
                                                std::int32_t rows, double xmax, double ymin, double ymax) {
        ComPtr<platform::IRaster> raster = platform::CreateRaster(source);
        ComPtr<IRasterProps> props = raster.As<IRasterProps>();
        props->PutWidth(columns);
        props->PutHeight(rows);
        props->PutExtent(raster_test::Envelope(0, ymin, xmax, ymax).Get());
        return raster;
    }
};

// The block lies inside the source at its own resolution: whole rows are read and stored.
TEST_P(BlockLayout, CellForCellFromInsideTheSource) {
    const std::int32_t w = Width();
    const std::int32_t h = 5;
    auto source = CountingSource(Type(), w + 4, h + 3);
    ComPtr<platform::IRaster> raster = platform::CreateRaster(source);
    auto block = raster_test::ReadBlock(*raster, 2, 1, w, h);
    for (const Window& window : source->windows) {
        EXPECT_EQ(window.column, 2);
        EXPECT_EQ(window.columns, w);
    }
    EXPECT_TRUE(
        HoldsEveryCell(*block, [&](std::int32_t x, std::int32_t y) { return SourceValue(w + 4, x + 2, y + 1); }));
}

// Cells half the source's size: one window is read and each source cell lands in four cells.
TEST_P(BlockLayout, OneWindowForFinerCells) {
    const std::int32_t w = Width();
    const std::int32_t h = 7;
    const std::int32_t source_columns = (w + 1) / 2;
    const std::int32_t source_rows = (h + 1) / 2;
    auto source = CountingSource(Type(), source_columns, source_rows);
    ComPtr<platform::IRaster> raster = RasterOver(source, w, h, w / 2.0, source_rows - h / 2.0, source_rows);
    auto block = raster_test::ReadBlock(*raster, 0, 0, w, h);
    EXPECT_EQ(source->windows.size(), 1U);
    EXPECT_TRUE(HoldsEveryCell(
        *block, [&](std::int32_t x, std::int32_t y) { return SourceValue(source_columns, x / 2, y / 2); }));
}

// A block that reaches past the grid on every side: its source cells start inside a strip.
TEST_P(BlockLayout, OneWindowForABlockReachingPastTheGrid) {
    const std::int32_t w = Width();
    const std::int32_t h = 4;
    auto source = CountingSource(Type(), w, h);
    ComPtr<platform::IRaster> raster = platform::CreateRaster(source);
    auto block = raster_test::ReadBlock(*raster, -5, -1, w + 10, h + 2);
    EXPECT_EQ(source->windows, (std::vector<Window>{{0, 0, w, h}}));
    EXPECT_TRUE(HoldsEveryCell(*block, [&](std::int32_t x, std::int32_t y) {
        const bool inside = x >= 5 && x < w + 5 && y >= 1 && y <= h;
        return inside ? SourceValue(w, x - 5, y - 1) : N;
    }));
}

// Cells three times the source's size: each block row is read on its own, in pieces.
TEST_P(BlockLayout, RowByRowForCoarserCells) {
    const std::int32_t w = Width();
    const std::int32_t h = 4;
    auto source = CountingSource(Type(), 3 * w, 3 * h);
    ComPtr<platform::IRaster> raster = RasterOver(source, w, h, 3 * w, 0, 3 * h);
    auto block = raster_test::ReadBlock(*raster, 0, 0, w, h);
    EXPECT_TRUE(AllOneRow(source->windows));
    EXPECT_TRUE(HoldsEveryCell(
        *block, [&](std::int32_t x, std::int32_t y) { return SourceValue(3 * w, 3 * x + 1, 3 * y + 1); }));
}

// "Float_33": the pixel type and the block's width.
std::string LayoutName(const ::testing::TestParamInfo<BlockLayout::ParamType>& param_info) {
    return std::string(platform::PixelTypeName(std::get<0>(param_info.param))) + "_" +
           std::to_string(std::get<1>(param_info.param));
}

const std::int32_t kStripEdgeWidths[] = {1, 31, 32, 33, 64, 65, 1000};

INSTANTIATE_TEST_SUITE_P(StripEdges, BlockLayout,
                         ::testing::Combine(::testing::Values(PixelType::Float, PixelType::Double, PixelType::DComplex),
                                            ::testing::ValuesIn(kStripEdgeWidths)),
                         LayoutName);

// Columns three times coarser and rows twice finer than the source: row by row, and each source
// row that two block rows sample is read once and copied. (A block one column wide needs so
// little of each row that it reads one window instead.)
class RepeatedRows : public BlockLayout {};

TEST_P(RepeatedRows, RowByRowCopiesARepeatedRow) {
    const std::int32_t w = Width();
    const std::int32_t source_rows = 3;
    auto source = CountingSource(Type(), 3 * w, source_rows);
    ComPtr<platform::IRaster> raster = RasterOver(source, w, 2 * source_rows, 3 * w, 0, source_rows);
    auto block = raster_test::ReadBlock(*raster, 0, 0, w, 2 * source_rows);
    const std::vector<Window>& windows = source->windows;
    EXPECT_TRUE(AllOneRow(windows));
    std::vector<std::int32_t> rows_read;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(windows[i] == windows[j]) << "window " << i << " read again";
        if (rows_read.empty() || rows_read.back() != windows[i].row) rows_read.push_back(windows[i].row);
    }
    EXPECT_EQ(rows_read, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_TRUE(
        HoldsEveryCell(*block, [&](std::int32_t x, std::int32_t y) { return SourceValue(3 * w, 3 * x + 1, y / 2); }));
}

const std::int32_t kWideEnoughWidths[] = {31, 32, 33, 64, 65, 1000};

INSTANTIATE_TEST_SUITE_P(StripEdges, RepeatedRows,
                         ::testing::Combine(::testing::Values(PixelType::Float, PixelType::Double, PixelType::DComplex),
                                            ::testing::ValuesIn(kWideEnoughWidths)),
                         LayoutName);

// The windows a block read cell for cell asks of its source: whole rows, top to bottom, each
// holding no more than about a mebibyte unless one row alone is more.
void ExpectRowChunks(const std::vector<Window>& windows, std::int32_t columns, std::int32_t rows,
                     std::size_t cell_bytes) {
    std::int32_t next_row = 0;
    for (const Window& w : windows) {
        EXPECT_EQ(w.column, 0);
        EXPECT_EQ(w.columns, columns);
        EXPECT_EQ(w.row, next_row);
        const std::size_t bytes = static_cast<std::size_t>(w.columns) * static_cast<std::size_t>(w.rows) * cell_bytes;
        EXPECT_TRUE(w.rows == 1 || bytes <= (std::size_t{1} << 20)) << w.rows << " rows of " << columns;
        next_row = w.row + w.rows;
    }
    EXPECT_EQ(next_row, rows);
}

TEST(CellForCell, ReadsATallBlockInChunksOfWholeRows) {
    auto source = CountingSource(PixelType::Double, 1000, 300);
    ComPtr<platform::IRaster> raster = platform::CreateRaster(source);
    auto block = raster_test::ReadBlock(*raster, 0, 0, 1000, 300);
    EXPECT_GT(source->windows.size(), 1U);
    ExpectRowChunks(source->windows, 1000, 300, 8);
    EXPECT_TRUE(HoldsEveryCell(*block, [](std::int32_t x, std::int32_t y) { return SourceValue(1000, x, y); }));
}

TEST(CellForCell, ReadsRowsLongerThanAChunkOneAtATime) {
    constexpr std::int32_t kColumns = 140'000;  // 1.1 MB of doubles a row
    auto source = CountingSource(PixelType::Double, kColumns, 3);
    ComPtr<platform::IRaster> raster = platform::CreateRaster(source);
    auto block = raster_test::ReadBlock(*raster, 0, 0, kColumns, 3);
    EXPECT_EQ(source->windows.size(), 3U);
    ExpectRowChunks(source->windows, kColumns, 3, 8);
    EXPECT_TRUE(HoldsEveryCell(*block, [](std::int32_t x, std::int32_t y) { return SourceValue(kColumns, x, y); }));
}

}  // namespace
