#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/raster/raster_band.h"
#include "platform/raster/raster_props.h"
#include "tests/platform/raster/raster_test_support.h"

namespace {

using platform::ComPtr;
using platform::IRasterProps;
using raster_test::Counting;
using raster_test::Envelope;
using raster_test::ReadAll;

constexpr double N = -9999;  // the rasters' no-data value

// A 4 x 3 raster with cells of 25 from the corner (1000, 5000), holding 1..12 from the top row.
class NarrowedRaster : public ::testing::Test {
protected:
    NarrowedRaster() {
        headless::MemoryGrid grid;
        grid.columns = 4;
        grid.rows = 3;
        grid.xmin = 1000;
        grid.ymin = 5000;
        grid.cell_width = 25;
        grid.cell_height = 25;
        grid.no_data = N;
        recording_ = std::make_shared<raster_test::RecordingSource>(
            headless::MemoryRasterSource::FromValues(grid, Counting(4, 3)));
        raster_ = platform::CreateRaster(recording_);
        props_ = raster_.As<IRasterProps>();
        band_ = raster_.As<platform::IRasterBandCollection>()->Item(0).As<IRasterProps>();
    }

    // Narrows the raster as a subset export does: Width, Height, then Extent.
    void Narrow(std::int32_t columns, std::int32_t rows, double xmin, double ymin, double xmax, double ymax) {
        props_->PutWidth(columns);
        props_->PutHeight(rows);
        props_->PutExtent(Envelope(xmin, ymin, xmax, ymax).Get());
    }

    // Gives the raster back as a subset export does: Extent from the band, then Height and Width.
    void GiveBack() {
        props_->PutExtent(band_->Extent().Get());
        ComPtr<platform::IEnvelope> extent = props_->Extent();
        ComPtr<platform::IPnt> cell = band_->MeanCellSize();
        props_->PutHeight(static_cast<std::int32_t>(std::lround(extent->Height() / cell->Y())));
        props_->PutWidth(static_cast<std::int32_t>(std::lround(extent->Width() / cell->X())));
    }

    std::shared_ptr<raster_test::RecordingSource> recording_;
    ComPtr<platform::IRaster> raster_;
    ComPtr<IRasterProps> props_;
    ComPtr<IRasterProps> band_;
};

TEST_F(NarrowedRaster, StartsAsItsSource) {
    EXPECT_EQ(props_->Width(), 4);
    EXPECT_EQ(props_->Height(), 3);
    ComPtr<platform::IEnvelope> extent = props_->Extent();
    EXPECT_EQ(extent->XMin(), 1000.0);
    EXPECT_EQ(extent->YMin(), 5000.0);
    EXPECT_EQ(extent->XMax(), 1100.0);
    EXPECT_EQ(extent->YMax(), 5075.0);
    EXPECT_EQ(props_->MeanCellSize()->X(), 25.0);
    EXPECT_EQ(ReadAll(raster_), Counting(4, 3));
}

TEST_F(NarrowedRaster, ASnappedWindowInsideReadsItsCells) {
    Narrow(3, 3, 1025, 5000, 1100, 5075);
    EXPECT_EQ(ReadAll(raster_), (std::vector<double>{2, 3, 4, 6, 7, 8, 10, 11, 12}));
    EXPECT_EQ(recording_->windows.back(), (raster_test::Window{1, 0, 3, 3}));
}

TEST_F(NarrowedRaster, CellsBeyondTheSourceReadAsNoData) {
    // The raster's own extent typed into the boxes: one column and one row more, east and north.
    Narrow(5, 4, 1000, 5000, 1125, 5100);
    EXPECT_EQ(ReadAll(raster_), (std::vector<double>{N, N,  N,  N,  N,  //
                                                     1, 2,  3,  4,  N,  //
                                                     5, 6,  7,  8,  N,  //
                                                     9, 10, 11, 12, N}));
    // A window west of the raster, reaching one cell into it.
    Narrow(2, 1, 975, 5050, 1025, 5075);
    EXPECT_EQ(ReadAll(raster_), (std::vector<double>{N, 1}));
    // Wholly outside: nothing is asked of the source.
    const std::size_t reads = recording_->windows.size();
    Narrow(2, 2, 2000, 7000, 2050, 7050);
    EXPECT_EQ(ReadAll(raster_), (std::vector<double>{N, N, N, N}));
    EXPECT_EQ(recording_->windows.size(), reads);
}

TEST_F(NarrowedRaster, GivingTheExtentAndSizeBackReadsTheWholeRasterAgain) {
    Narrow(5, 4, 975, 4975, 1100, 5075);
    GiveBack();
    EXPECT_EQ(props_->Width(), 4);
    EXPECT_EQ(props_->Height(), 3);
    EXPECT_EQ(ReadAll(raster_), Counting(4, 3));
}

TEST_F(NarrowedRaster, TheBandKeepsTheSourceGridWhileNarrowed) {
    Narrow(2, 1, 1050, 5025, 1100, 5050);
    EXPECT_EQ(band_->Width(), 4);
    EXPECT_EQ(band_->Height(), 3);
    ComPtr<platform::IEnvelope> extent = band_->Extent();
    EXPECT_EQ(extent->XMin(), 1000.0);
    EXPECT_EQ(extent->YMin(), 5000.0);
    EXPECT_EQ(extent->XMax(), 1100.0);
    EXPECT_EQ(extent->YMax(), 5075.0);
    EXPECT_EQ(band_->MeanCellSize()->X(), 25.0);
    EXPECT_EQ(band_->MeanCellSize()->Y(), 25.0);
    EXPECT_EQ(band_->NoDataValue().ToDouble(), N);

    ComPtr<platform::IEnvelope> window = props_->Extent();
    EXPECT_EQ(window->XMin(), 1050.0);
    EXPECT_EQ(window->YMax(), 5050.0);
    EXPECT_EQ(ReadAll(raster_), (std::vector<double>{7, 8}));
}

TEST_F(NarrowedRaster, MeanCellSizeFollowsTheExtentAndSize) {
    Narrow(10, 3, 1000, 5000, 1100, 5075);
    ComPtr<platform::IPnt> cell = props_->MeanCellSize();
    EXPECT_EQ(cell->X(), 10.0);
    EXPECT_EQ(cell->Y(), 25.0);
}

// Cells of 0.0025 from (1000, 5000), four to a side: extent / size is 0.00249999999999773.
TEST(FineRaster, ReportsItsSourcesCellSizeWhileItsGridIsTheSources) {
    const headless::MemoryGrid grid{4, 4, 1000, 5000, 0.0025, 0.0025, platform::PixelType::Double, std::nullopt};
    ComPtr<platform::IRaster> raster =
        platform::CreateRaster(headless::MemoryRasterSource::FromValues(grid, Counting(4, 4)));
    ComPtr<IRasterProps> props = raster.As<IRasterProps>();
    ComPtr<IRasterProps> band = raster.As<platform::IRasterBandCollection>()->Item(0).As<IRasterProps>();
    const auto expect_cell = [&](double width, double height) {
        ComPtr<platform::IPnt> cell = props->MeanCellSize();
        EXPECT_EQ(cell->X(), width);
        EXPECT_EQ(cell->Y(), height);
    };
    ComPtr<platform::IEnvelope> own = props->Extent();
    ASSERT_NE(own->Width() / 4, 0.0025);
    expect_cell(0.0025, 0.0025);

    props->PutWidth(2);
    props->PutHeight(2);
    props->PutExtent(Envelope(1000, 5000, own->XMax(), own->YMax()).Get());
    expect_cell(own->Width() / 2, own->Height() / 2);

    props->PutExtent(band->Extent().Get());
    props->PutHeight(4);
    props->PutWidth(4);
    expect_cell(0.0025, 0.0025);
}

TEST_F(NarrowedRaster, EachCellSamplesTheSourceAtItsCentre) {
    // Cells of 12.5: every source cell is read twice in each direction.
    Narrow(4, 2, 1025, 5025, 1075, 5050);
    EXPECT_EQ(ReadAll(raster_), (std::vector<double>{6, 6, 7, 7, 6, 6, 7, 7}));
    // Cells of 50 x 75: centres at x 1025 and 1075 (on borders: the east cell), y 5037.5.
    Narrow(2, 1, 1000, 5000, 1100, 5075);
    EXPECT_EQ(ReadAll(raster_), (std::vector<double>{6, 8}));
}

TEST_F(NarrowedRaster, ABlockBeyondTheGridsEdgeReadsNoDataThere) {
    Narrow(2, 1, 1025, 5050, 1075, 5075);
    auto block = raster_test::ReadBlock(*raster_, 1, 0, 3, 2);
    // Grid column 1 is source column 2; the rest lie outside the grid.
    EXPECT_EQ(raster_test::Cells(*block), (std::vector<double>{3, N, N, N, N, N}));
}

TEST_F(NarrowedRaster, ReadsOnlyTheWindowABlockCovers) {
    recording_->windows.clear();
    raster_test::ReadBlock(*raster_, 2, 1, 2, 2);
    EXPECT_EQ(recording_->windows, (std::vector<raster_test::Window>{{2, 1, 2, 2}}));
}

TEST_F(NarrowedRaster, GetValServesCellsFromTheBlockAlone) {
    auto block = raster_test::ReadBlock(*raster_, 0, 0, 4, 3);
    const std::size_t reads = recording_->windows.size();
    EXPECT_EQ(raster_test::Cells(*block), Counting(4, 3));
    EXPECT_EQ(recording_->windows.size(), reads);
}

// A raster coarser than its source skips source cells: it reads what it needs a row at a time,
// never more cells at once than one block row.
TEST(CoarseRaster, ReadsNoMoreAtOnceThanABlockRow) {
    headless::MemoryGrid grid;
    grid.columns = 40;
    grid.rows = 20;
    auto recording = std::make_shared<raster_test::RecordingSource>(
        headless::MemoryRasterSource::FromValues(grid, Counting(40, 20)));
    auto raster = platform::CreateRaster(recording);
    ComPtr<IRasterProps> props = raster.As<IRasterProps>();
    props->PutWidth(4);
    props->PutHeight(2);
    // Centres at columns 5, 15, 25, 35 and rows 5, 15.
    EXPECT_EQ(ReadAll(raster), (std::vector<double>{206, 216, 226, 236, 606, 616, 626, 636}));
    for (const raster_test::Window& w : recording->windows) {
        EXPECT_LE(w.columns * w.rows, 4);
    }
}

}  // namespace
