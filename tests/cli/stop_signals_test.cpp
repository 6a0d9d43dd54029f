// SIGINT, SIGTERM and SIGHUP stop an export that is under way: the command removes what it had
// written, says so in one line and ends with 128 + the signal's number, OUTPUT as it was.
//
// Each signal comes while the export is surely under way: the command has shown its first
// progress line, and cannot finish before the test reads on, since it has more progress to draw
// than the pipe on its stderr holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/cli/fixture_folder.h"
#include "tests/cli/folder_state.h"
#include "tests/support/files.h"
#include "tests/support/test_rasters.h"

namespace cli_test {
namespace {

using support::Ramp;
using support::ScratchFolder;
using support::TestRaster;
using support::WriteFile;
using support::WriteGeoTiff;

struct StopCase {
    const char* name;
    int signal_number;
    std::vector<std::string> options;
    std::string output;
    std::string said;  // the last line
};

void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

class StopFixture : public testing::Test {
protected:
    void SetUp() override {
        // 400 columns and 400 rows: a hundred and one percentages to draw, column by column or
        // row by row, about 7 KB of progress against a pipe of 4 KB.
        TestRaster raster;
        raster.columns = 400;
        raster.rows = 400;
        raster.values = Ramp(400, 400, 0.0, 0.5);
        WriteGeoTiff(scratch_.File("dem.tif"), raster);
        WriteFile(scratch_.File("earlier.dat"), kEarlierExport, kEarlierMode);
        std::filesystem::create_directory(scratch_.File("tmp"));
    }

    ScratchFolder scratch_;
};

class StopSignal : public StopFixture, public testing::WithParamInterface<StopCase> {
protected:
    std::vector<std::string> Arguments(const StopCase& stop) const {
        std::vector<std::string> arguments{"export", "--progress", "--overwrite"};
        arguments.insert(arguments.end(), stop.options.begin(), stop.options.end());
        arguments.insert(arguments.end(), {"dem.tif", stop.output});
        return arguments;
    }
};

TEST_P(StopSignal, RemovesWhatWasWrittenAndEndsWith128PlusItsNumber) {
    const StopCase& stop = GetParam();
    const FolderState before = StateOf(scratch_.Path());
    RunningCommand command(Arguments(stop), scratch_.Path());
    ASSERT_TRUE(command.ReadUntil("%"));

    command.Signal(stop.signal_number);
    const CommandResult run = command.Finish();

    EXPECT_EQ(run.status, 128 + stop.signal_number) << run.err;
    EXPECT_THAT(run.err, testing::EndsWith("%\ntallowmere: " + stop.said + "\n"));
    EXPECT_THAT(run.err, testing::Not(testing::HasSubstr("100%")));
    EXPECT_EQ(Differences(before, StateOf(scratch_.Path())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopSignal,
    testing::Values(StopCase{"InterruptWritingANewFile",
                             SIGINT,
                             {},
                             "new.dat",
                             "stopped by SIGINT: the export did not finish and new.dat was not written"},
                    StopCase{"TerminateReplacingAFile",
                             SIGTERM,
                             {},
                             "earlier.dat",
                             "stopped by SIGTERM: the export did not finish and earlier.dat was left as it was"},
                    StopCase{"HangUpReplacingAGxfFile",
                             SIGHUP,
                             {"-f", "gxf"},
                             "earlier.dat",
                             "stopped by SIGHUP: the export did not finish and earlier.dat was left as it was"},
                    StopCase{"TerminateASubset",
                             SIGTERM,
                             {"--subset", "1000", "4990", "-2000", "1990"},
                             "earlier.dat",
                             "stopped by SIGTERM: the export did not finish and earlier.dat was left as it was"}),
    [](const auto& test) { return std::string(test.param.name); });

// A second signal does not wait for the export to stop: the process ends by it at once, and takes
// its temporary file away first. The two signals differ, so that the second cannot merge with a
// first one that is still pending.
TEST_F(StopFixture, ASecondSignalEndsTheProcessAndLeavesNoFile) {
    const FolderState before = StateOf(scratch_.Path());
    RunningCommand command({"export", "--progress", "--overwrite", "dem.tif", "earlier.dat"}, scratch_.Path());
    ASSERT_TRUE(command.ReadUntil("%"));

    command.Signal(SIGINT);
    command.Signal(SIGTERM);
    const CommandResult run = command.Finish();

    EXPECT_THAT(run.signal, testing::AnyOf(SIGINT, SIGTERM)) << run.err;
    EXPECT_EQ(Differences(before, StateOf(scratch_.Path())), "");
}

}  // namespace
}  // namespace cli_test
