// The cell loop of each writer, on a float raster in memory, through the export dialog as a person
// runs it, with a thread limit of 1 (the calling thread writes the file) and of 2 (the file is
// written behind). Reports the wall time and bytes per cell; the file goes to a scratch folder of
// its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog/frm_tallowmere.h"
#include "hosts/headless/forms/shown_form.h"
#include "hosts/headless/host.h"
#include "hosts/headless/raster/memory_raster_source.h"
#include "platform/runtime/threads.h"
#include "tests/support/files.h"

namespace {

constexpr std::int32_t kSide = 1000;

std::vector<double> DemLikeCells() {
    std::vector<double> cells(static_cast<std::size_t>(kSide) * kSide);
    for (std::int32_t row = 0; row < kSide; ++row) {
        for (std::int32_t column = 0; column < kSide; ++column) {
            cells[static_cast<std::size_t>(row) * kSide + static_cast<std::size_t>(column)] =
                static_cast<float>(120.0 + 35.0 * std::sin(column * 0.013) * std::cos(row * 0.017) + column * 0.01);
        }
    }
    return cells;
}

void RunExport(benchmark::State& state, const char* format) {
    const std::int32_t limit_before = platform::ThreadLimit();
    platform::SetThreadLimit(static_cast<std::int32_t>(state.range(0)));
    headless::Host host;
    headless::MemoryGrid grid;
    grid.columns = kSide;
    grid.rows = kSide;
    grid.xmin = 500000;
    grid.ymin = 4000000;
    grid.cell_width = 25;
    grid.cell_height = 25;
    grid.pixel_type = platform::PixelType::Float;
    grid.no_data = -9999;
    host.SelectRasterLayer("Dem", headless::MemoryRasterSource::FromValues(grid, DemLikeCells()));
    const support::ScratchFolder scratch;
    const std::string path = scratch.File("bench.out");

    auto& dialog = tallowmere::frmTallowmere::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);  // so that the save dialog asks nothing
        state.ResumeTiming();
        dialog.init(host.App());
        host.User().ChooseFile(path);
        host.User().WhenShown([&](headless::ShownForm& shown) {
            shown.Choose(dialog.optExportType(1));
            shown.Type(*dialog.comboDataType, format);
            shown.Click(*dialog.cmdConvert);
            shown.Click(*dialog.cmdCancel);
        });
        dialog.ShowModal();
    }
    if (!host.Shown().MessageBoxes().empty()) state.SkipWithError(host.Shown().MessageBoxes().back().text.c_str());
    const auto bytes = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    platform::SetThreadLimit(limit_before);
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_ZmapGridExport(benchmark::State& state) { RunExport(state, "ZMAP GRID"); }
void BM_ZmapXyzExport(benchmark::State& state) { RunExport(state, "ZMAP XYZ"); }
void BM_GxfExport(benchmark::State& state) { RunExport(state, "GXF ASCII"); }

BENCHMARK(BM_ZmapGridExport)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZmapXyzExport)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GxfExport)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
