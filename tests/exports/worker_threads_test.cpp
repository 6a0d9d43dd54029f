// Exports of grids too large for one batch of texts: the same bytes with any number of threads,
// the lines due after a failure, and a cancel, with the texts made on worker threads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/faults/fault_injector.h"
#include "tests/support/export_session.h"
#include "tests/support/thread_limit_override.h"

namespace exports_test {
namespace {

// 1237 columns by 97 rows, 8 batches of texts: more batches than are under way at once, and
// batches that end inside ZMAP lines, inside GXF rows and inside the lines of a row.
constexpr std::int32_t kColumns = 1237;
constexpr std::int32_t kRows = 97;
headless::MemoryGrid LargeGrid() { return GridOf(kColumns, kRows, 440000, 6500000, 12.5, 10); }

// Values of every magnitude and sign, short and long texts, and a null cell now and then.
std::vector<double> LargeValues() {
    std::vector<double> values(static_cast<std::size_t>(kColumns) * kRows);
    std::uint64_t state = 88172645463325252U;
    for (double& value : values) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const auto pick = static_cast<std::int32_t>(state % 1000);
        const double fraction = static_cast<double>(state >> 11) / 9007199254740992.0;
        if (pick < 30) {
            value = -9999;  // null
        } else if (pick < 400) {
            value = static_cast<float>(fraction * 5000 - 1000);  // a float cell's widened value
        } else if (pick < 700) {
            value = static_cast<double>(pick - 500) / 4;  // short texts
        } else {
            value = (fraction - 0.5) * std::pow(10.0, pick % 40 - 20);
        }
    }
    return values;
}

// 999 columns by 91 rows of the middle, 6 batches.
const ExtentBoxes kLargeBoxes{"441255", "453735", "6500035", "6500935"};

// FNV-1a, 64 bits: a short fingerprint of a file made before the texts went to worker threads.
std::uint64_t Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037U;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211U;
    }
    return hash;
}

struct ExpectedFile {
    ExportChoice choice;
    std::size_t size;
    std::uint64_t fingerprint;
};

// The files that the exports wrote, on one thread, before their texts were made in batches.
const ExpectedFile kExpectedFiles[] = {
    {kZmapGrid, 1824798, 2987405669528638691U},
    {kZmapXyz, 5399934, 11971641633834092481U},
    {kGxf, 1701713, 3362898811734011047U},
    {kZmapGridSubset, 1382838, 6377002384582936548U},
    {kZmapXyzSubset, 4091334, 16822573774816220457U},
    {kGxfSubset, 1289201, 11830104725673111496U},
};

using ThreadLimitScope = support::ThreadLimitOverride;

std::optional<std::string> ExportLarge(const ExportChoice& choice, std::int32_t threads) {
    const ThreadLimitScope limit(threads);
    ExportSession session;
    session.SelectGrid(LargeGrid(), LargeValues());
    return session.ConvertTo(choice, "large.txt", kLargeBoxes);
}

TEST(WorkerThreadsTest, EveryExportWritesTheSameBytesWithOneThreadOrMany) {
    for (const ExpectedFile& expected : kExpectedFiles) {
        SCOPED_TRACE(expected.choice.name);
        for (const std::int32_t threads : {1, 2, 8}) {
            SCOPED_TRACE("threads: " + std::to_string(threads));
            const std::optional<std::string> file = ExportLarge(expected.choice, threads);
            ASSERT_TRUE(file.has_value());
            EXPECT_EQ(file->size(), expected.size);
            EXPECT_EQ(Fingerprint(*file), expected.fingerprint);
        }
    }
}

struct CountedRun {
    std::vector<std::string> calls;
    std::string file;
};

CountedRun CountCalls(const ExportChoice& choice, std::int32_t threads) {
    const ThreadLimitScope limit(threads);
    ExportSession session;
    session.SelectGrid(LargeGrid(), LargeValues());
    const headless::FaultInjector counter;
    CountedRun run;
    run.file = session.ConvertTo(choice, "counted.txt", kLargeBoxes).value_or("");
    run.calls = counter.Calls();
    return run;
}

// Of each kind of call made many times, one early, one in the middle and one late in the run.
std::vector<std::size_t> CallsToFail(const std::vector<std::string>& calls) {
    std::vector<std::size_t> chosen;
    for (const char* name : {"IPixelBlock3.GetVal", "ITextStream.Write", "ITrackCancel.Continue", "IProgressor.Step"}) {
        std::vector<std::size_t> made;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == name) made.push_back(i);
        }
        if (made.size() < 7) continue;
        for (const std::size_t part : {std::size_t{1}, std::size_t{3}, std::size_t{6}})
            chosen.push_back(made[made.size() * part / 7]);
    }
    return chosen;
}

TEST(WorkerThreadsTest, TheHostCallsAreTheSameInNumberAndOrderWithOneThreadOrMany) {
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        const CountedRun one = CountCalls(choice, 1);
        const CountedRun many = CountCalls(choice, 8);
        EXPECT_EQ(one.file, many.file);
        EXPECT_TRUE(one.calls == many.calls);
    }
}

TEST(WorkerThreadsTest, AFailingHostCallLeavesTheLinesDueWhileWorkersMakeTexts) {
    const std::string description = "The injected host call failed.";
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        const CountedRun whole = CountCalls(choice, 8);
        const std::vector<std::size_t> failing = CallsToFail(whole.calls);
        ASSERT_GE(failing.size(), 9u);
        for (const std::size_t call : failing) {
            SCOPED_TRACE("call " + std::to_string(call + 1) + ": " + whole.calls[call]);
            const ThreadLimitScope limit(8);
            ExportSession session;
            const auto raster = session.SelectGrid(LargeGrid(), LargeValues());
            std::optional<std::string> file;
            {
                headless::FaultInjector faults;
                faults.FailCall(call + 1, platform::E_FAIL, description);
                file = session.ConvertTo(choice, "failed.txt", kLargeBoxes);
                EXPECT_EQ(faults.FailedCall(), whole.calls[call]);
            }
            EXPECT_EQ(session.MessageTexts(),
                      std::vector<std::string>{ErrorReport(choice, std::to_string(platform::E_FAIL), description)});
            const std::optional<std::string> expected = FileLeftBy(choice, whole.calls, call, whole.file);
            ASSERT_EQ(file.has_value(), expected.has_value());
            if (file) {
                EXPECT_EQ(file->size(), expected->size());
                EXPECT_TRUE(*file == *expected) << "the file differs from the lines due";
            }
            EXPECT_TRUE(HasOwnGrid(raster));
        }
    }
}

TEST(WorkerThreadsTest, CancelStopsAtItsStepWhileWorkersMakeTexts) {
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        const ThreadLimitScope limit(8);
        ExportSession session;
        const auto raster = session.SelectGrid(LargeGrid(), LargeValues());
        session.Host().Progress().CancelAtStep(40);
        EXPECT_FALSE(session.ConvertTo(choice, "cancelled.txt", kLargeBoxes));
        EXPECT_TRUE(session.Shown().MessageBoxes().empty());
        ASSERT_EQ(session.Host().Progress().Dialogs().size(), 1u);
        EXPECT_EQ(session.Host().Progress().Dialogs()[0]->StepCount(), 40u);
        EXPECT_TRUE(HasOwnGrid(raster));
        EXPECT_EQ(Fingerprint(session.ConvertTo(choice, "after.txt", kLargeBoxes).value_or("")),
                  std::find_if(std::begin(kExpectedFiles), std::end(kExpectedFiles), [&](const ExpectedFile& e) {
                      return std::string_view(e.choice.name) == choice.name;
                  })->fingerprint);
    }
}

}  // namespace
}  // namespace exports_test
