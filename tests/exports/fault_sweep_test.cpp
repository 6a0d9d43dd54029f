// Every host call of every export made to fail in turn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/faults/fault_injector.h"
#include "tests/exports/export_session.h"
#include "tests/exports/tiny_grid.h"

namespace exports_test {
namespace {

// The names of the host calls one export of the tiny raster makes, in order.
std::vector<std::string> HostCallsOf(const ExportChoice& choice) {
    ExportSession session;
    session.SelectGrid(TinyGrid(), TinyValues());
    headless::FaultInjector counter;
    EXPECT_EQ(session.ConvertTo(choice, "counted.txt", TinyWindowBoxes()), TinyGolden(choice));
    return counter.Calls();
}

// A file holds only complete lines of the golden file, from its start.
bool HoldsCompleteLinesOf(const std::string& file, const std::string& golden) {
    return golden.starts_with(file) && (file.empty() || file.back() == '\n');
}

TEST(FaultSweepTest, EveryFailingHostCallEndsInOneReportWithCompleteLinesAndTheRasterGivenBack) {
    const std::string description = "The injected host call failed.";
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        const std::vector<std::string> calls = HostCallsOf(choice);
        ASSERT_FALSE(calls.empty());
        const std::string golden = TinyGolden(choice);
        const std::string report = ErrorReport(choice, std::to_string(platform::E_FAIL), description);
        for (std::size_t n = 1; n <= calls.size(); ++n) {
            SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls.size()) + ": " + calls[n - 1]);
            ExportSession session;
            const auto raster = session.SelectGrid(TinyGrid(), TinyValues());
            const std::uint32_t application_references = ReferenceCount(*session.Host().App());
            const std::uint32_t raster_references = ReferenceCount(*raster);
            std::optional<std::string> file;
            {
                headless::FaultInjector faults;
                faults.FailCall(n, platform::E_FAIL, description);
                file = session.ConvertTo(choice, "failed.txt", TinyWindowBoxes());
                EXPECT_EQ(faults.FailedCall(), calls[n - 1]);
            }
            EXPECT_EQ(session.MessageTexts(), std::vector<std::string>{report});
            ASSERT_EQ(session.Shown().MessageBoxes().size(), 1u);
            EXPECT_EQ(session.Shown().MessageBoxes()[0].style, 0);
            if (file) {
                EXPECT_TRUE(HoldsCompleteLinesOf(*file, golden)) << *file;
            }
            EXPECT_TRUE(HasOwnGrid(raster));
            for (const auto& dialog : session.Host().Progress().Dialogs()) EXPECT_TRUE(dialog->closed);
            EXPECT_EQ(ReferenceCount(*session.Host().App()), application_references);
            EXPECT_EQ(ReferenceCount(*raster), raster_references);
        }
    }
}

}  // namespace
}  // namespace exports_test
