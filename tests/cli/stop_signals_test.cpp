// Every stop signal the command can catch (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGALRM,
// SIGUSR1, SIGUSR2) stops an export that is under way: the command removes what it had written,
// says so in one line and ends with 128 + the signal's number, OUTPUT as it was. A closed stderr
// does not stop it.
//
// Each signal comes while the export is surely under way: the command has shown its first
// progress line, and cannot finish before the test reads on, since it has more progress to draw
// than the pipe on its stderr holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <regex>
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

    // The hidden files of the folder, but the runner's own, with their permissions.
    std::vector<std::pair<std::string, mode_t>> HiddenFiles() const {
        std::vector<std::pair<std::string, mode_t>> hidden;
        for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(".") || name.starts_with(".command.")) continue;
            struct stat status {};
            lstat(entry.path().c_str(), &status);
            hidden.emplace_back(name, status.st_mode & 07777);
        }
        return hidden;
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
    // While it is written, the file aside is hidden beside OUTPUT and its owner's alone.
    const auto hidden = HiddenFiles();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        hidden[0].first,
        std::regex("\\." + std::regex_replace(stop.output, std::regex("\\."), "\\.") + "\\.tallowmere-[a-z0-9]{6}")))
        << hidden[0].first;
    EXPECT_EQ(hidden[0].second, 0600u) << std::oct << hidden[0].second;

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
                             "stopped by SIGTERM: the export did not finish and earlier.dat was left as it was"},
                    StopCase{"QuitWritingANewFile",
                             SIGQUIT,
                             {},
                             "new.dat",
                             "stopped by SIGQUIT: the export did not finish and new.dat was not written"},
                    StopCase{"FileSizeLimitReplacingAFile",
                             SIGXFSZ,
                             {},
                             "earlier.dat",
                             "stopped by SIGXFSZ: the export did not finish and earlier.dat was left as it was"},
                    StopCase{"AlarmWritingAnXyzFile",
                             SIGALRM,
                             {"-f", "zmap-xyz"},
                             "new.dat",
                             "stopped by SIGALRM: the export did not finish and new.dat was not written"},
                    StopCase{"FirstUserSignal",
                             SIGUSR1,
                             {},
                             "earlier.dat",
                             "stopped by SIGUSR1: the export did not finish and earlier.dat was left as it was"},
                    StopCase{"SecondUserSignal",
                             SIGUSR2,
                             {"-f", "gxf"},
                             "new.dat",
                             "stopped by SIGUSR2: the export did not finish and new.dat was not written"}),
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

// A stderr that nobody reads any more drops the messages; the export goes on and is put in place.
TEST_F(StopFixture, AClosedStderrDoesNotStopTheExport) {
    RunningCommand command({"export", "--progress", "--overwrite", "dem.tif", "earlier.dat"}, scratch_.Path());
    ASSERT_TRUE(command.ReadUntil("%"));

    command.CloseStderr();
    const CommandResult run = command.Finish();

    EXPECT_EQ(run.status, 0);
    const std::string written = support::FileBytes(scratch_.File("earlier.dat"));
    EXPECT_THAT(written, testing::StartsWith("!\n! FILE NAME : dem\n"));
    EXPECT_THAT(written, testing::EndsWith("\n"));
    EXPECT_TRUE(HiddenFiles().empty());
}

// OUTPUT that appears while an export without --overwrite runs is kept: the export is not put in
// its place, and its file aside goes.
TEST_F(StopFixture, AnOutputMadeMeanwhileIsNotReplaced) {
    RunningCommand command({"export", "--progress", "dem.tif", "new.dat"}, scratch_.Path());
    ASSERT_TRUE(command.ReadUntil("%"));

    WriteFile(scratch_.File("new.dat"), "made meanwhile\n");
    FolderState before = StateOf(scratch_.Path());
    std::erase_if(before, [](const auto& entry) { return entry.first.starts_with("."); });  // the file aside
    const CommandResult run = command.Finish();

    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err,
                testing::EndsWith("\ntallowmere: new.dat appeared while the export ran; it was left as it is\n"));
    FolderState after = StateOf(scratch_.Path());
    EXPECT_EQ(Differences(before, after), "");
    EXPECT_EQ(after["new.dat"].content, "made meanwhile\n");
}

// The file size limit reached, with SIGXFSZ as the system leaves it, stops the export as any stop
// signal does, in one line.
TEST_F(StopFixture, TheFileSizeLimitStopsTheExportInOneLine) {
    const FolderState before = StateOf(scratch_.Path());

    const CommandResult run =
        RunShellLine("ulimit -f 8 && exec tallowmere export --overwrite dem.tif earlier.dat", scratch_.Path());

    EXPECT_EQ(run.status, 128 + SIGXFSZ);
    EXPECT_EQ(run.err,
              "tallowmere: stopped by SIGXFSZ: the export did not finish and earlier.dat was left as it was\n");
    EXPECT_EQ(Differences(before, StateOf(scratch_.Path())), "");
}

// A command that cannot go on to stop (its stderr full, unread) is ended a second after the
// first signal all the same: its file aside is gone before anything more is read, and its line
// begins below the progress line.
TEST_F(StopFixture, TheFirstSignalEndsACommandThatCannotGoOnWithinASecond) {
    const FolderState before = StateOf(scratch_.Path());
    RunningCommand command({"export", "--progress", "--overwrite", "dem.tif", "earlier.dat"}, scratch_.Path());
    ASSERT_TRUE(command.ReadUntil("%"));
    usleep(300000);  // time to fill the pipe and wait on it
    ASSERT_EQ(HiddenFiles().size(), 1u);

    command.Signal(SIGTERM);
    // Nothing reads the command's stderr meanwhile: only its own watch can remove the file, a
    // second after the signal; a loaded machine may take longer, so the test waits for it.
    auto hidden = HiddenFiles();
    for (int waited = 0; !hidden.empty() && waited < 300; ++waited) {
        usleep(100000);
        hidden = HiddenFiles();
    }
    const CommandResult run = command.Finish();

    EXPECT_TRUE(hidden.empty());
    EXPECT_EQ(run.status, 128 + SIGTERM);
    EXPECT_THAT(run.err, testing::HasSubstr("%\ntallowmere: stopped by SIGTERM: the export did not finish and "
                                            "earlier.dat was left as it was\n"));
    EXPECT_EQ(Differences(before, StateOf(scratch_.Path())), "");
}

// The file aside is written through what the command created, never reopened by its name: one
// that someone swaps for a link to another file while the export runs writes nothing there, and
// the export is not put in place.
TEST_F(StopFixture, AFileAsideSwappedForALinkIsNeitherWrittenNorMoved) {
    WriteFile(scratch_.File("victim.txt"), "not to be touched\n");
    RunningCommand command({"export", "--progress", "--overwrite", "dem.tif", "earlier.dat"}, scratch_.Path());
    ASSERT_TRUE(command.ReadUntil("%"));
    const auto hidden = HiddenFiles();
    ASSERT_EQ(hidden.size(), 1u);
    const std::filesystem::path aside = scratch_.File(hidden[0].first);

    std::filesystem::remove(aside);
    std::filesystem::create_symlink("victim.txt", aside);
    FolderState before = StateOf(scratch_.Path());
    const CommandResult run = command.Finish();

    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, testing::EndsWith("\ntallowmere: the file written aside for earlier.dat was moved or replaced "
                                           "while the export ran; earlier.dat was left as it was\n"));
    EXPECT_EQ(Differences(before, StateOf(scratch_.Path())), "");
    EXPECT_EQ(support::FileBytes(scratch_.File("victim.txt")), "not to be touched\n");
    EXPECT_EQ(support::FileBytes(scratch_.File("earlier.dat")), kEarlierExport);
}

// A folder whose file system has neither rename flags nor hard links (stood in for by a preloaded
// library) still takes a new OUTPUT, by a plain rename checked just before it, and still keeps an
// OUTPUT that appeared meanwhile.
RunOptions WithoutRenameFlags() {
    RunOptions options;
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.environment = {{"LD_PRELOAD", TALLOWMERE_RENAME_FLAGS_MISSING},
                           {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}};
    return options;
}

TEST_F(StopFixture, WithoutRenameFlagsANewOutputIsStillPutInPlace) {
    const CommandResult run = RunCommand({"export", "dem.tif", "new.dat"}, scratch_.Path(), WithoutRenameFlags());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(support::FileBytes(scratch_.File("new.dat")), testing::StartsWith("!\n! FILE NAME : dem\n"));
    EXPECT_TRUE(HiddenFiles().empty());
}

TEST_F(StopFixture, WithoutRenameFlagsAnOutputMadeMeanwhileIsNotReplaced) {
    RunningCommand command({"export", "--progress", "dem.tif", "new.dat"}, scratch_.Path(), WithoutRenameFlags());
    ASSERT_TRUE(command.ReadUntil("%"));

    WriteFile(scratch_.File("new.dat"), "made meanwhile\n");
    const CommandResult run = command.Finish();

    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err,
                testing::EndsWith("\ntallowmere: new.dat appeared while the export ran; it was left as it is\n"));
    EXPECT_EQ(support::FileBytes(scratch_.File("new.dat")), "made meanwhile\n");
    EXPECT_TRUE(HiddenFiles().empty());
}

// A stop that comes as the export ends is reported whichever side of putting it in place it
// falls on: the command says which, in one line, and ends with 128 + the signal's number; never
// does it end by the signal or without its line. (A signal that comes once the process has
// exited finds the export in place and the status 0.)
TEST_F(StopFixture, AStopAsTheExportEndsIsReported) {
    const FolderState before = StateOf(scratch_.Path());
    RunningCommand command({"export", "--progress", "--overwrite", "dem.tif", "earlier.dat"}, scratch_.Path());
    ASSERT_TRUE(command.ReadUntil("100%"));

    command.Signal(SIGTERM);
    const CommandResult run = command.Finish();

    EXPECT_TRUE(HiddenFiles().empty());
    if (run.status == 0) {
        EXPECT_THAT(run.err, testing::EndsWith("100%\n"));
        EXPECT_THAT(support::FileBytes(scratch_.File("earlier.dat")), testing::StartsWith("!\n! FILE NAME : dem\n"));
        return;
    }
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.signal;
    if (run.err.ends_with(
            "\ntallowmere: stopped by SIGTERM after the export was complete: earlier.dat is in place\n")) {
        EXPECT_THAT(support::FileBytes(scratch_.File("earlier.dat")), testing::StartsWith("!\n! FILE NAME : dem\n"));
        return;
    }
    EXPECT_THAT(run.err,
                testing::EndsWith("\ntallowmere: stopped by SIGTERM: the export did not finish and earlier.dat was "
                                  "left as it was\n"));
    EXPECT_EQ(Differences(before, StateOf(scratch_.Path())), "");
}

// A command that waits in GDAL (its INPUT a FIFO that no one writes) ends within about a second
// of the first stop signal.
TEST_F(StopFixture, TheFirstSignalEndsACommandThatWaitsInGdal) {
    ASSERT_EQ(mkfifo(scratch_.File("fifo.tif").c_str(), 0600), 0);
    RunningCommand command({"export", "--overwrite", "fifo.tif", "earlier.dat"}, scratch_.Path());
    usleep(300000);  // time to reach the FIFO's open; a signal before it is handled all the same

    command.Signal(SIGTERM);
    const std::optional<CommandResult> run = command.FinishWithin(std::chrono::seconds(10));

    ASSERT_TRUE(run.has_value()) << "the command did not end";
    EXPECT_EQ(run->status, 128 + SIGTERM);
    EXPECT_THAT(run->err, testing::EndsWith("tallowmere: stopped by SIGTERM: the export did not finish and earlier.dat "
                                            "was left as it was\n"));
    EXPECT_EQ(support::FileBytes(scratch_.File("earlier.dat")), kEarlierExport);
}

}  // namespace
}  // namespace cli_test
