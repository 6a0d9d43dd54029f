// The scripted export as a door runs it: the add-in's button loaded through its entry points, its
// dialog answered from an order, the file written aside and put in place only on Commit.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contract/host_contract.h"
#include "hosts/common/scripted_export.h"
#include "hosts/headless/host.h"
#include "tests/addin/add_in_fixture.h"
#include "tests/support/files.h"

namespace addin_test {
namespace {

// A door that records what it is shown and stops at a chosen progress report.
class RecordingDoor final : public host::ExportDoor {
public:
    // With no number the door never stops the job. With 2, Stopped is false after the first report
    // (1 >= 2 fails) and true from the second on.
    explicit RecordingDoor(std::optional<std::size_t> stop_at_report = std::nullopt) : stop_at_(stop_at_report) {}

    void Box(const std::string& text, bool warning) override { boxes.push_back((warning ? "warning: " : "") + text); }
    void Progress(double done, const std::string&) override { reports.push_back(done); }
    // The comparison is >= rather than ==, so once the limit is reached the answer stays true
    // however many more reports arrive before the job asks again.
    bool Stopped() override { return stop_at_ && reports.size() >= *stop_at_; }

    std::vector<std::string> boxes;
    std::vector<double> reports;

private:
    std::optional<std::size_t> stop_at_;
};

struct RunResult {
    host::ExportOutcome outcome;
    std::optional<std::string> file;
    // File names without their folder. A working file left behind by the export would show up
    // here.
    std::vector<std::string> beside;  // what else is in OUTPUT's folder after the run
};

// `output` is a bare file name here; RunOrder turns it into a path inside its scratch folder.
host::ExportOrder OrderOf(const std::string& output, std::string format) {
    host::ExportOrder order;
    order.input = "small";
    order.format = std::move(format);
    order.layer_name = "Small";
    order.output = output;
    return order;
}

// One export of the small grid through `door`, committed when it wrote its file.
RunResult RunOrder(host::ExportOrder order, host::ExportDoor& door) {
    const support::ScratchFolder folder;
    // The order was taken by value, so rewriting its path leaves the caller's copy alone.
    order.output = folder.File(order.output);
    RunResult run;
    {
        // The inner block ends the job first and the host after it, both before the folder is
        // looked at. The result therefore shows what remains once the job is gone, not what it
        // held while running.
        const headless::Host host;  // the platform session
        host::ScriptedExport job(order, door);
        run.outcome = job.Run({headless::MemoryRasterSource::FromValues(SmallGrid(), SmallGridValues()), {}, {}});
        // A stopped or refused run skips Commit, so its RunResult shows what the job leaves when
        // it is dropped uncommitted.
        if (run.outcome.result == host::ExportOutcome::Result::Written) job.Commit();
    }
    run.file = support::ReadFile(order.output);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // Whole path strings are compared, so the output is left out only while both sides spell
        // the folder the same way.
        if (entry.path().string() != order.output) run.beside.push_back(entry.path().filename().string());
    }
    return run;
}

TEST(ScriptedExportTest, WritesTheFileAndReportsTheWholeJobOnceToItsEnd) {
    for (const std::string_view format :
         {tallowmere::kZmapGridFormat, tallowmere::kZmapXyzFormat, tallowmere::kGxfFormat}) {
        SCOPED_TRACE(std::string(format));
        RecordingDoor door;
        const RunResult run = RunOrder(OrderOf("out.txt", std::string(format)), door);
        EXPECT_EQ(run.outcome.result, host::ExportOutcome::Result::Written) << run.outcome.message;
        ASSERT_TRUE(run.file.has_value());
        // The GXF file is recognised by its #TITLE keyword, the two ZMAP formats by the layer name
        // that OrderOf sets.
        EXPECT_NE(run.file->find(format == tallowmere::kGxfFormat ? "#TITLE" : "Small"), std::string::npos);
        EXPECT_TRUE(run.beside.empty());
        EXPECT_TRUE(door.boxes.empty());
        // This must be an ASSERT, since back() on an empty vector is undefined.
        ASSERT_FALSE(door.reports.empty());
        EXPECT_TRUE(std::is_sorted(door.reports.begin(), door.reports.end())) << "the share never goes back";
        EXPECT_EQ(door.reports.back(), 1.0);
        // Together with the sorted order and the last value of 1.0, a count of one means that each
        // earlier report was below 1.0.
        EXPECT_EQ(std::count(door.reports.begin(), door.reports.end(), 1.0), 1) << "100 % once, at the end";
    }
}

TEST(ScriptedExportTest, EndsWithoutAFileWhenStoppedRefusedOrBusy) {
    using Result = host::ExportOutcome::Result;
    {
        SCOPED_TRACE("stopped at the second report");
        RecordingDoor door(2);
        const RunResult run = RunOrder(OrderOf("out.txt", std::string(tallowmere::kZmapGridFormat)), door);
        EXPECT_EQ(run.outcome.result, Result::Stopped);
        EXPECT_EQ(run.file, std::nullopt);
        EXPECT_TRUE(run.beside.empty());
    }
    {
        SCOPED_TRACE("a window beside the grid");
        RecordingDoor door;
        host::ExportOrder order = OrderOf("out.txt", std::string(tallowmere::kGxfFormat));
        order.subset = {"0", "10", "0", "10"};
        order.subset_name = "SUBSET";
        const RunResult run = RunOrder(order, door);
        EXPECT_EQ(run.outcome.result, Result::Refused);
        // rfind with position 0 can match only at the start, so this checks that the message opens
        // with the order's subset_name.
        EXPECT_EQ(run.outcome.message.rfind("the SUBSET window, ", 0), 0u) << run.outcome.message;
        EXPECT_EQ(run.file, std::nullopt);
        EXPECT_TRUE(run.beside.empty());
    }
    {
        SCOPED_TRACE("another export holds the process's place");
        // `other` lives to the end of this block and so keeps the slot during the whole run below.
        const host::ExportSlot other;
        // If the slot were not held here, the run could take it and a refusal would prove nothing
        // about a busy process.
        ASSERT_TRUE(other.Held());
        RecordingDoor door;
        const RunResult run = RunOrder(OrderOf("out.txt", std::string(tallowmere::kZmapXyzFormat)), door);
        EXPECT_EQ(run.outcome.result, Result::Refused);
        EXPECT_EQ(run.outcome.message, host::ExportSlot::kBusy);
        EXPECT_EQ(run.file, std::nullopt);
    }
}

}  // namespace
}  // namespace addin_test
