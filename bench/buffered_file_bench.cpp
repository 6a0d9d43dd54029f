// A large text file written through the runtime's buffered file, as an export writes it: lines
// of numbers converted and gathered into chunks, each full chunk handed to the system. With a
// thread limit of 1 the calling thread writes every chunk; with 2 the file's writer thread does,
// while the calling thread fills the next one. Reports the wall time and bytes per second of
// one file; the file goes to a scratch folder of its own, which must not be on a RAM disk if the
// figures are to mean anything.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/buffered_file.h"
#include "platform/runtime/threads.h"
#include "tests/support/files.h"

namespace {

constexpr std::int64_t kFileBytes = std::int64_t{512} << 20;

// Lines of five cells of a ZMAP grid, cycled through.
std::vector<std::string> GridLines() {
    std::vector<std::string> lines;
    for (int row = 0; row < 1000; ++row) {
        std::string line;
        for (int column = 0; column < 5; ++column) {
            char cell[32];
            const int length = std::snprintf(cell, sizeof cell, "%15.7f", 120.0 + row * 0.731 + column * 17.3);
            line.append(cell, static_cast<std::size_t>(length));
        }
        lines.push_back(line);
    }
    return lines;
}

void BM_BufferedFile(benchmark::State& state) {
    const std::int32_t limit_before = platform::ThreadLimit();
    platform::SetThreadLimit(static_cast<std::int32_t>(state.range(0)));
    const std::vector<std::string> lines = GridLines();
    const support::ScratchFolder scratch;
    const std::string path = scratch.File("bench.out");

    std::int64_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);  // the page cache of the last file goes outside the timing
        state.ResumeTiming();
        platform::BufferedFile file(path, platform::BufferedFile::Existing::kReplace);
        written = 0;
        while (written < kFileBytes) {
            for (const std::string& line : lines) {
                file.WriteText(line, "\r\n");
                written += static_cast<std::int64_t>(line.size()) + 2;
            }
        }
        file.Close();
    }
    std::filesystem::remove(path);
    platform::SetThreadLimit(limit_before);
    state.SetBytesProcessed(state.iterations() * written);
}

BENCHMARK(BM_BufferedFile)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
