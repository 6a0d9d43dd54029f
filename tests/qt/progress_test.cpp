// The progress dialog as Qt shows it: what the add-in sets, its Cancel, and the windows it
// keeps from taking input while it is up.
#include <algorithm>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "platform/com/com_ptr.h"
#include "platform/framework/progress_dialog.h"
#include "platform/framework/progressor.h"
#include "tests/platform/forms/test_form.h"
#include "tests/qt/qt_session.h"

namespace qt_test {
namespace {

using ProgressWindowTest = QtSession;

struct OpenProgress {
    platform::ComPtr<platform::ITrackCancel> tracker = platform::NewCancelTracker();
    platform::ComPtr<platform::IStepProgressor> progressor;
};

// A progress dialog set up as the exports set theirs, not yet shown.
OpenProgress OpenAsTheExportsDo(std::int32_t window) {
    OpenProgress open;
    open.progressor = platform::NewProgressDialogFactory()->Create(open.tracker.Get(), window);
    auto settings = open.progressor.As<platform::IProgressDialog2>();
    settings->PutCancelEnabled(true);
    settings->PutTitle("Tallowmere Converter");
    settings->PutDescription("Exporting an ASCII file from the selected grid layer");
    settings->PutAnimation(0);
    return open;
}

TEST_F(ProgressWindowTest, ItShowsWhatTheAddInSetsAndItsCancelReachesTheTracker) {
    OpenProgress open = OpenAsTheExportsDo(kMainWindowHandle);
    open.progressor->PutMinRange(0);
    open.progressor->PutMaxRange(9);
    open.progressor->PutStepValue(1);
    for (int step = 0; step < 3; ++step) open.progressor->Step();
    open.progressor->PutMessage("Finishing 1 of  2 grid blocks......");
    person_.When<QDialog>({.name = "ProgressDialog", .clicks_only = true}, [&](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), "Tallowmere Converter");
        EXPECT_EQ(window.parentWidget(), &main_window_) << "the window of the application's handle";
        EXPECT_EQ(window.windowModality(), Qt::WindowModal);
        EXPECT_EQ(Child<QLabel>(window, "description").text(), "Exporting an ASCII file from the selected grid layer");
        EXPECT_EQ(Child<QLabel>(window, "message").text(), "Finishing 1 of  2 grid blocks......");
        const auto& bar = Child<QProgressBar>(window, "bar");
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_EQ(bar.maximum(), 9);
        EXPECT_EQ(bar.value(), 3);
        auto& cancel = Child<QPushButton>(window, "cancel");
        EXPECT_TRUE(cancel.isEnabled());
        ClickThroughWindow(cancel);
        EXPECT_FALSE(cancel.isEnabled()) << "Cancel is pressed once";
    });
    // Shown while the add-in holds the thread: the dialog lets the application's events through.
    open.progressor->Show();
    EXPECT_TRUE(person_.Done());
    EXPECT_FALSE(open.tracker->Continue());

    QWidget& window = Child(main_window_, "ProgressDialog");
    const QPointer<QWidget> watched = &window;
    open.progressor->Step();
    EXPECT_EQ(Child<QProgressBar>(window, "bar").value(), 4);
    open.progressor->Hide();
    EXPECT_FALSE(window.isVisible());
    open.progressor = nullptr;
    EXPECT_FALSE(watched) << "the window goes with its dialog";
}

// Told the job's steps, the bar measures the whole job across the blocks the add-in walks, each
// of which sets its own range: it never goes back and is full only once the job is done; a
// cancelled job's bar stays where it was. The dialog after it is told nothing and shows the
// add-in's range again.
TEST_F(ProgressWindowTest, ToldTheJobsStepsTheBarMeasuresTheWholeJob) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled in the last block" : "to its end");
        progress_->ExpectSteps(25);  // blocks of 10, 10 and 5 steps
        OpenProgress open = OpenAsTheExportsDo(kMainWindowHandle);
        open.progressor->Show();
        QWidget& window = Child(main_window_, "ProgressDialog");
        const auto& bar = Child<QProgressBar>(window, "bar");
        const int full = bar.maximum();
        std::vector<int> seen;
        for (const int block_steps : {10, 10, 5}) {
            open.progressor->PutMinRange(0);
            open.progressor->PutMaxRange(block_steps - 1);
            open.progressor->PutStepValue(1);
            for (int step = 0; step < block_steps; ++step) {
                open.progressor->Step();
                open.progressor->PutMessage("Finishing 1 of  3 grid blocks......");
                seen.push_back(bar.value());
                EXPECT_EQ(bar.maximum(), full);
            }
            if (cancelled && block_steps == 5) ClickThroughWindow(Child<QPushButton>(window, "cancel"));
        }
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(seen.front(), bar.minimum()) << "the first step is still being written";
        EXPECT_EQ(seen[10], bar.minimum() + (full - bar.minimum()) * 10 / 25) << "the second block starts at 10 of 25";
        EXPECT_LT(seen.back(), full);
        EXPECT_EQ(Child<QLabel>(window, "message").text(), "Finishing 1 of  3 grid blocks......");
        open.progressor->Hide();
        EXPECT_EQ(bar.value() == full, !cancelled);
    }

    OpenProgress next = OpenAsTheExportsDo(kMainWindowHandle);
    next.progressor->PutMinRange(0);
    next.progressor->PutMaxRange(9);
    next.progressor->Step();
    next.progressor->Show();
    const auto& bar = Child<QProgressBar>(Child(main_window_, "ProgressDialog"), "bar");
    EXPECT_EQ(bar.maximum(), 9);
    EXPECT_EQ(bar.value(), 1);
    next.progressor->Hide();
}

TEST_F(ProgressWindowTest, OverAModalFormWithAnUnknownHandleTheFormTakesNoInputMeanwhile) {
    forms_test::TestForm form("Busy");
    form.action = [&] {
        OpenProgress open = OpenAsTheExportsDo(0);
        open.progressor->Show();
        EXPECT_FALSE(open.tracker->Continue());
        open.progressor->Hide();
    };
    QDialog* form_window = nullptr;
    person_.When<QDialog>({.name = "TestForm"}, [&](QDialog& window) {
        form_window = &window;
        Click(Child(window, "cmdAction"));
    });
    person_.When<QDialog>({.name = "ProgressDialog", .clicks_only = true}, [&](QDialog& window) {
        EXPECT_EQ(window.parentWidget(), form_window) << "the active modal widget";
        ClickThroughWindow(Child(*form_window, "cmdHide"));
        ClickThroughWindow(Child(*form_window, "cmdAction"));
        EXPECT_TRUE(form.IsShown());
        EXPECT_EQ(form.action_clicks, 1);
        QTest::keyClick(&window, Qt::Key_Escape);  // the same as Cancel
    });
    person_.When<QDialog>({.name = "TestForm"}, [&](QDialog& window) {
        EXPECT_EQ(form.action_clicks, 1);
        ClickThroughWindow(Child(window, "cmdHide"));
    });
    form.ShowModal();
    EXPECT_TRUE(person_.Done());
}

}  // namespace
}  // namespace qt_test
