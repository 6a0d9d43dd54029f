// A cursor's walk with the block after each one read ahead on a thread of the raster's: the same
// cells, the same windows of the source in the same order, the failures raised where a read at
// once raises them, and no read left going once the walk is over.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/com/com_error.h"
#include "platform/raster/pixel_block_cursor.h"
#include "tests/platform/raster/raster_test_support.h"
#include "tests/support/thread_limit_override.h"

namespace {

using platform::ComPtr;
using raster_test::Window;

// Passes reads on to a memory source that any thread may read, keeps the windows asked for and
// whether each was read on the thread that made the source, and fails the reads `fails` picks.
class ThreadedSource final : public platform::RasterSource {
public:
    ThreadedSource(std::shared_ptr<platform::RasterSource> inner, std::function<bool(const Window&)> fails = {})
        : inner_(std::move(inner)), fails_(std::move(fails)) {}

    std::int32_t Width() const override { return inner_->Width(); }
    std::int32_t Height() const override { return inner_->Height(); }
    platform::MapExtent Extent() const override { return inner_->Extent(); }
    double CellWidth() const override { return inner_->CellWidth(); }
    double CellHeight() const override { return inner_->CellHeight(); }
    platform::PixelType CellType() const override { return inner_->CellType(); }
    std::optional<double> NoData() const override { return inner_->NoData(); }
    bool ReadsFromAnyThread() const override { return true; }
    void ReadWindow(std::int32_t column, std::int32_t row, std::int32_t columns, std::int32_t rows,
                    void* cells) override {
        const Window window{column, row, columns, rows};
        {
            const std::lock_guard lock(mutex_);
            windows_.push_back(window);
            if (std::this_thread::get_id() != maker_) ++read_elsewhere_;
        }
        if (fails_ && fails_(window)) {
            throw platform::ComError(platform::E_FAIL, "window at row " + std::to_string(row) + " failed");
        }
        inner_->ReadWindow(column, row, columns, rows, cells);
    }

    std::vector<Window> Windows() const {
        const std::lock_guard lock(mutex_);
        return windows_;
    }
    std::int32_t ReadElsewhere() const {
        const std::lock_guard lock(mutex_);
        return read_elsewhere_;
    }

private:
    std::shared_ptr<platform::RasterSource> inner_;
    std::function<bool(const Window&)> fails_;
    const std::thread::id maker_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::vector<Window> windows_;
    std::int32_t read_elsewhere_ = 0;
};

// 7 columns by 10 rows of Int32 cells, each its own index.
std::shared_ptr<platform::RasterSource> Counted() {
    headless::MemoryGrid grid;
    grid.columns = 7;
    grid.rows = 10;
    grid.pixel_type = platform::PixelType::Long;
    std::vector<double> values(70);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
    return headless::MemoryRasterSource::FromValues(grid, values);
}

struct Walked {
    std::vector<std::vector<double>> blocks;  // each block's cells, row-major
    std::optional<std::string> failure;       // the description of the NextBlock that failed
    std::size_t blocks_before_failure = 0;
};

// Walks as the exports do, in blocks of `width` x `height`, letting go of each block before the
// next; stops at the first failure.
Walked Walk(const ComPtr<platform::IRaster>& raster, std::int32_t width, std::int32_t height) {
    ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
    cursor->InitByRaster(raster.Get());
    cursor->UpdateBlockSize(width, height);
    Walked walked;
    std::int32_t column = 0, row = 0, w = 0, h = 0;
    try {
        while (ComPtr<platform::IPixelBlock> block = cursor->NextBlock(column, row, w, h)) {
            walked.blocks.push_back(raster_test::Cells(*block.As<platform::IPixelBlock3>()));
        }
    } catch (const platform::ComError& error) {
        walked.failure = error.Description();
        walked.blocks_before_failure = walked.blocks.size();
    }
    return walked;
}

struct WalkCase {
    const char* name;
    std::int32_t width, height;  // of the cursor's blocks
};

// Along a band of blocks (columns), down a band of one block (rows), and blocks that are neither:
// there the block after a band's last one is not guessed, and is read when it is asked for,
// while those along each band are read ahead.
const WalkCase kWalks[] = {{"columns", 3, 10}, {"rows", 7, 4}, {"tiles", 3, 4}};

TEST(ReadAhead, GivesTheCellsAndWindowsOfAReadAtOnce) {
    for (const WalkCase& c : kWalks) {
        SCOPED_TRACE(c.name);
        auto at_once = std::make_shared<ThreadedSource>(Counted());
        std::optional<Walked> expected;
        {
            const support::ThreadLimitOverride limit(1);
            expected = Walk(platform::CreateRaster(at_once), c.width, c.height);
        }
        EXPECT_EQ(at_once->ReadElsewhere(), 0);

        const support::ThreadLimitOverride limit(4);
        auto ahead = std::make_shared<ThreadedSource>(Counted());
        const Walked walked = Walk(platform::CreateRaster(ahead), c.width, c.height);
        EXPECT_EQ(walked.blocks, expected->blocks);
        EXPECT_EQ(ahead->Windows(), at_once->Windows());
        EXPECT_GT(ahead->ReadElsewhere(), 0);
    }
}

TEST(ReadAhead, AFailedReadIsRaisedByTheNextBlockItWasFor) {
    // The third block of a walk down the rows (rows 8 and 9) cannot be read.
    const auto third_fails = [](const Window& w) { return w.row == 8; };
    for (const std::int32_t threads : {1, 4}) {
        SCOPED_TRACE("threads: " + std::to_string(threads));
        const support::ThreadLimitOverride limit(threads);
        auto source = std::make_shared<ThreadedSource>(Counted(), third_fails);
        const Walked walked = Walk(platform::CreateRaster(source), 7, 4);
        EXPECT_EQ(walked.failure, std::optional<std::string>("window at row 8 failed"));
        EXPECT_EQ(walked.blocks_before_failure, 2u);
    }
}

TEST(ReadAhead, NothingIsReadOnceTheWalkIsOver) {
    const support::ThreadLimitOverride limit(4);
    auto source = std::make_shared<ThreadedSource>(Counted());
    ComPtr<platform::IRaster> raster = platform::CreateRaster(source);
    {
        // Only the first block is taken; the second is read ahead and dropped with the cursor.
        ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
        cursor->InitByRaster(raster.Get());
        cursor->UpdateBlockSize(7, 4);
        std::int32_t column = 0, row = 0, w = 0, h = 0;
        ASSERT_TRUE(cursor->NextBlock(column, row, w, h));
    }
    const std::vector<Window> after_the_walk = source->Windows();
    EXPECT_EQ(after_the_walk.size(), 2u);
    // A read of the raster outside any walk reads at once and nothing more.
    raster_test::ReadBlock(*raster, 0, 4, 7, 4);
    std::vector<Window> expected = after_the_walk;
    expected.push_back({0, 4, 7, 4});
    EXPECT_EQ(source->Windows(), expected);
}

}  // namespace
