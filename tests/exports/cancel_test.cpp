// Cancel in the progress dialog stops the run, deletes its file and leaves no box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/export_session.h"
#include "tests/support/tiny_grid.h"

namespace exports_test {
namespace {

// Cancels runs at a chosen progress step and checks the state left behind: no file, no message
// box, one closed dialog whose last event is Hide, and the raster back on its own grid. The step
// is set on the session before the export starts, and the dialog's log tells afterwards how many
// steps were taken. The second test goes on to export again in the same session.
struct CancelCase {
    const char* what;
    ExportChoice choice;
    headless::MemoryGrid grid;
    std::size_t cancel_at_step;
};

TEST(CancelTest, CancelAtAStepStopsThereAndDeletesThePartlyWrittenFile) {
    std::vector<CancelCase> cases;
    for (const ExportChoice& choice : kAllExports) {
        cases.push_back({"at the first step", choice, TinyGrid(), 1});
        cases.push_back({"at the second step", choice, TinyGrid(), 2});
    }
    // One row of 2000 columns puts step 1500 past the first 1000, so the cancel arrives after a
    // whole block has been done.
    cases.push_back({"in the second block of 1000 columns", kZmapGrid, GridOf(2000, 1), 1500});
    cases.push_back({"in the second block of 1000 columns", kZmapXyz, GridOf(2000, 1), 1500});
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(std::string(c.choice.name) + " " + c.what);
        ExportSession session;
        const auto raster = session.SelectGrid(
            c.grid, std::vector<double>(static_cast<std::size_t>(c.grid.columns * c.grid.rows), 1.0));
        session.Host().Progress().CancelAtStep(c.cancel_at_step);
        EXPECT_FALSE(session.ConvertTo(c.choice, "cancelled.txt", TinyWindowBoxes()));
        EXPECT_TRUE(session.Shown().MessageBoxes().empty());
        ASSERT_EQ(session.Host().Progress().Dialogs().size(), 1u);
        const headless::ProgressLog& log = *session.Host().Progress().Dialogs()[0];
        EXPECT_EQ(log.StepCount(), c.cancel_at_step) << "no step after the one cancelled";
        EXPECT_FALSE(log.last.shown);
        ASSERT_FALSE(log.events.empty());
        EXPECT_EQ(log.events.back().change, platform::ProgressChange::Hide);
        EXPECT_TRUE(log.closed);
        EXPECT_TRUE(HasOwnGrid(raster));
    }
}

TEST(CancelTest, AnExportAfterACancelledOneWritesTheWholeFile) {
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        ExportSession session;
        session.SelectGrid(TinyGrid(), TinyValues());
        session.Host().Progress().CancelAtStep(1);
        EXPECT_FALSE(session.ConvertTo(choice, "out.txt", TinyWindowBoxes()));
        // No overwrite answer is given: the cancelled run left no out.txt to ask about, and its
        // CancelAtStep(1) does not carry over to this run.
        EXPECT_EQ(session.ConvertTo(choice, "out.txt", TinyWindowBoxes()), TinyGolden(choice));
        EXPECT_EQ(session.ConvertTo(WholeTwin(choice), "whole.txt"), TinyGolden(WholeTwin(choice)));
    }
}

}  // namespace
}  // namespace exports_test
