/*
 * Runs the members of the raster, band, pixel block and cursor interfaces through a helper that
 * checks the call name each one announces. The test first builds a 2 x 2 raster in memory and
 * takes from it the objects and arguments the calls need. Then a single list pairs each expected
 * name with a lambda that makes the call.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/raster/pixel_block_cursor.h"
#include "platform/raster/raster_band.h"
#include "platform/raster/raster_props.h"
#include "tests/platform/raster/raster_test_support.h"
#include "tests/support/announced_calls.h"

namespace {

using platform::ComPtr;
using platform::IRasterProps;
using raster_test::Pnt;

// Each member the add-in calls announces itself first, so that the fault injector can make it
// fail before it does anything.
TEST(RasterMembers, EachAnnouncesItselfAndCanBeMadeToFail) {
    headless::MemoryGrid grid;
    grid.columns = 2;
    grid.rows = 2;
    ComPtr<platform::IRaster> raster = headless::MakeMemoryRaster(grid, {1, 2, 3, 4});
    ComPtr<IRasterProps> props = raster.As<IRasterProps>();
    ComPtr<platform::IRasterBandCollection> bands = raster.As<platform::IRasterBandCollection>();
    // The band offers IRasterProps too, so its getters are listed again below under the same names
    // as the raster's; they are separate calls on another object.
    ComPtr<IRasterProps> band = bands->Item(0).As<IRasterProps>();
    // Sized to the whole raster, so Read from origin (0, 0) fills it and GetVal(0, 1, 1) names its
    // last cell.
    ComPtr<platform::IPixelBlock3> block = raster_test::ReadBlock(*raster, 0, 0, 2, 2);
    ComPtr<platform::IPixelBlockCursor> cursor = platform::NewPixelBlockCursor();
    ComPtr<platform::IPnt> size = Pnt(1, 1);
    ComPtr<platform::IPnt> origin = Pnt(0, 0);
    // Fetched ahead of the list so that the PutExtent lambda makes one announced call; asking for
    // the extent inside it would announce IRasterProps.Extent as well.
    ComPtr<platform::IEnvelope> extent = props->Extent();
    // Arguments for NextBlock; no check reads them afterwards.
    std::int32_t column = 0, row = 0, width = 0, height = 0;

    // The width, height and extent put here are those the raster already has, so the entries after
    // them still work on the same 2 x 2 grid. The cursor's entries come in the order of its use:
    // InitByRaster gives it a raster before a block size is set and a block is asked for.
    support::ExpectEachAnnouncesItsCall({
        {"IRaster.CreatePixelBlock", [&] { raster->CreatePixelBlock(size.Get()); }},
        {"IRaster.Read", [&] { raster->Read(origin.Get(), block.Get()); }},
        {"IRasterProps.Width", [&] { props->Width(); }},
        {"IRasterProps.PutWidth", [&] { props->PutWidth(2); }},
        {"IRasterProps.Height", [&] { props->Height(); }},
        {"IRasterProps.PutHeight", [&] { props->PutHeight(2); }},
        {"IRasterProps.Extent", [&] { props->Extent(); }},
        {"IRasterProps.PutExtent", [&] { props->PutExtent(extent.Get()); }},
        {"IRasterProps.NoDataValue", [&] { props->NoDataValue(); }},
        {"IRasterProps.MeanCellSize", [&] { props->MeanCellSize(); }},
        {"IRasterProps.PixelType", [&] { props->PixelType(); }},
        {"IRasterBandCollection.Count", [&] { bands->Count(); }},
        {"IRasterBandCollection.Item", [&] { bands->Item(0); }},
        {"IRasterProps.Width", [&] { band->Width(); }},
        {"IRasterProps.Height", [&] { band->Height(); }},
        {"IRasterProps.Extent", [&] { band->Extent(); }},
        {"IRasterProps.NoDataValue", [&] { band->NoDataValue(); }},
        {"IRasterProps.MeanCellSize", [&] { band->MeanCellSize(); }},
        {"IRasterProps.PixelType", [&] { band->PixelType(); }},
        {"IPixelBlock.Width", [&] { block->Width(); }},
        {"IPixelBlock.Height", [&] { block->Height(); }},
        {"IPixelBlock.PlaneCount", [&] { block->PlaneCount(); }},
        {"IPixelBlock3.PixelType", [&] { block->PixelType(0); }},
        {"IPixelBlock3.GetVal", [&] { block->GetVal(0, 1, 1); }},
        {"IPixelBlockCursor.InitByRaster", [&] { cursor->InitByRaster(raster.Get()); }},
        {"IPixelBlockCursor.UpdateBlockSize", [&] { cursor->UpdateBlockSize(1, 1); }},
        {"IPixelBlockCursor.NextBlock", [&] { cursor->NextBlock(column, row, width, height); }},
    });
}

}  // namespace
