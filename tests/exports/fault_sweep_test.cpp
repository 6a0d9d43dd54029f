// Every host call of every export made to fail in turn, object creations among them.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/faults/fault_injector.h"
#include "tests/support/export_session.h"

namespace exports_test {
namespace {

// 13 columns by 7 rows, cells 25 wide and 20 high from (1000, 5000), with texts of five
// characters: a GXF row is two lines (11 points and 2), a ZMAP column two (5 nodes and 2).
headless::MemoryGrid SweepGrid() { return GridOf(13, 7, 1000, 5000, 25, 20); }

std::vector<double> SweepValues() {
    std::vector<double> values;
    for (std::int32_t row = 0; row < 7; ++row) {
        for (std::int32_t column = 0; column < 13; ++column) values.push_back(100.5 + 10 * row + column);
    }
    values[16] = -9999;  // a null cell
    return values;
}

// Columns 1 to 12 and rows 1 to 6: 12 points a row (11 and 1), 6 nodes a column (5 and 1).
const ExtentBoxes kSweepBoxes{"1030", "1310", "5010", "5110"};

struct SweepRun {
    std::vector<std::string> calls;
    std::string file;
};

// The host calls one export of the sweep grid makes, in order, and the file it writes.
SweepRun CountedRun(const ExportChoice& choice) {
    ExportSession session;
    session.SelectGrid(SweepGrid(), SweepValues());
    headless::FaultInjector counter;
    SweepRun run;
    run.file = session.ConvertTo(choice, "counted.txt", kSweepBoxes).value_or("");
    run.calls = counter.Calls();
    return run;
}

TEST(FaultSweepTest, EveryFailingHostCallEndsInOneReportWithTheLinesDueAndTheRasterGivenBack) {
    const std::string description = "The injected host call failed.";
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        const SweepRun whole = CountedRun(choice);
        // The rows and columns break into several lines.
        const std::size_t data_lines = std::string_view(choice.format) == "ZMAP XYZ"    ? (choice.subset ? 72 : 91)
                                       : std::string_view(choice.format) == "ZMAP GRID" ? (choice.subset ? 24 : 26)
                                                                                        : (choice.subset ? 12 : 14);
        ASSERT_EQ(LinesOf(whole.file).size(), (std::string_view(choice.format) == "GXF ASCII" ? 19 : 10) + data_lines);
        ASSERT_TRUE(std::count(whole.calls.begin(), whole.calls.end(), "IClassFactory.CreateInstance") >= 3);
        const std::string report = ErrorReport(choice, std::to_string(platform::E_FAIL), description);
        for (std::size_t n = 1; n <= whole.calls.size(); ++n) {
            SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(whole.calls.size()) + ": " +
                         whole.calls[n - 1]);
            ExportSession session;
            const auto raster = session.SelectGrid(SweepGrid(), SweepValues());
            const std::uint32_t application_references = ReferenceCount(*session.Host().App());
            const std::uint32_t raster_references = ReferenceCount(*raster);
            std::optional<std::string> file;
            {
                headless::FaultInjector faults;
                faults.FailCall(n, platform::E_FAIL, description);
                file = session.ConvertTo(choice, "failed.txt", kSweepBoxes);
                EXPECT_EQ(faults.FailedCall(), whole.calls[n - 1]);
            }
            EXPECT_EQ(session.MessageTexts(), std::vector<std::string>{report});
            ASSERT_EQ(session.Shown().MessageBoxes().size(), 1u);
            EXPECT_EQ(session.Shown().MessageBoxes()[0].style, 0);
            EXPECT_EQ(file, FileLeftBy(choice, whole.calls, n - 1, whole.file));
            EXPECT_TRUE(HasOwnGrid(raster));
            for (const auto& dialog : session.Host().Progress().Dialogs()) EXPECT_TRUE(dialog->closed);
            EXPECT_EQ(ReferenceCount(*session.Host().App()), application_references);
            EXPECT_EQ(ReferenceCount(*raster), raster_references);
        }
    }
}

}  // namespace
}  // namespace exports_test
