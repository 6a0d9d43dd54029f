/*
 * Checks modal showings: how they start, nest and end, and what state the form keeps afterwards.
 * Each ShowModal takes the next queued script and runs it before returning, so scripts are queued
 * first and may capture locals of the test by reference. Hiding ends a showing and keeps the form
 * loaded; the close box unloads it, and so does a showing that no script ends. The recorder notes
 * each showing with a snapshot from its start.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <optional>

#include "hosts/headless/forms/headless_forms.h"
#include "platform/com/com_error.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/raised_error.h"

namespace {

using forms_test::TestForm;
using headless::ShownForm;

class ModalShowingTest : public ::testing::Test {
protected:
    headless::ScriptedUser& User() { return forms_.User(); }
    const std::vector<headless::ShowingRecord>& Showings() const { return forms_.Recorder().Showings(); }

    headless::HeadlessForms forms_;
    TestForm form_;
};

TEST_F(ModalShowingTest, ShowModalLoadsTheFormAndReturnsWhenItIsHidden) {
    bool shown_during_script = false;
    User().WhenShown([&](ShownForm& shown) {
        shown_during_script = form_.IsShown();
        EXPECT_TRUE(shown.Type("txtValue", "typed"));
        // The click runs the form's own handler, which hides the form and thereby ends the showing
        // while the script is still running.
        EXPECT_TRUE(shown.Click("cmdHide"));
        // The showing has ended: the person no longer reaches the form.
        EXPECT_FALSE(shown.Type("txtValue", "after the hide"));
    });

    form_.ShowModal();

    EXPECT_TRUE(shown_during_script);
    EXPECT_FALSE(form_.IsShown());
    EXPECT_TRUE(form_.IsLoaded());
    EXPECT_EQ(form_.loads, 1);
    EXPECT_EQ(form_.txtValue->Text(), "typed");
    ASSERT_EQ(Showings().size(), 1u);
    EXPECT_EQ(Showings()[0].caption, "Test Form");
    EXPECT_FALSE(Showings()[0].unscripted);
    EXPECT_EQ(User().UnusedAnswers(), 0u);
}

TEST_F(ModalShowingTest, AShowingAfterAHideFindsTheStateAsItWasLeft) {
    User().WhenShown([](ShownForm& shown) {
        shown.Choose("optChoice", 2);
        shown.Type("txtValue", "kept");
        shown.Click("cmdHide");
    });
    User().WhenShown([](ShownForm& shown) { shown.Click("cmdHide"); });

    form_.ShowModal();
    form_.ShowModal();

    EXPECT_EQ(form_.loads, 1);
    ASSERT_EQ(Showings().size(), 2u);
    // The snapshot dates from the start of the second showing, so it holds what the first one
    // left: choosing option 2 also cleared option 1.
    const headless::FormSnapshot& second = Showings()[1].on_show;
    EXPECT_EQ(second.Control("txtValue").text, "kept");
    EXPECT_TRUE(second.Control("optChoice", 2).value);
    EXPECT_FALSE(second.Control("optChoice", 1).value);
}

TEST_F(ModalShowingTest, TheCloseBoxUnloadsAndTheNextShowingLoadsAfresh) {
    form_.note = "kept";
    User().WhenShown([](ShownForm& shown) {
        shown.Type("txtValue", "lost");
        EXPECT_TRUE(shown.PressCloseBox());
        // The first press has already ended the showing, so there is nothing left to close.
        EXPECT_FALSE(shown.PressCloseBox());
    });
    User().WhenShown([](ShownForm& shown) { shown.Click("cmdHide"); });

    form_.ShowModal();
    EXPECT_FALSE(form_.IsLoaded());
    EXPECT_EQ(form_.note, "kept");

    form_.ShowModal();
    EXPECT_EQ(form_.loads, 2);
    ASSERT_EQ(Showings().size(), 2u);
    EXPECT_FALSE(Showings()[0].unscripted);
    // The typed text went with the unloaded controls, while note, a member of the form object, was
    // kept.
    EXPECT_EQ(Showings()[1].on_show.Control("txtValue").text, "");
}

TEST_F(ModalShowingTest, ShowingsNestAndTheCoveredFormIsOutOfReach) {
    TestForm outer("Outer");
    TestForm inner("Inner");
    // Clicking cmdAction on the outer form shows the inner one from within the click, so that
    // Click does not return until the inner showing ends.
    outer.action = [&] { inner.ShowModal(); };
    ShownForm* outer_shown = nullptr;
    bool inner_returned_first = false;

    User().WhenShown([&](ShownForm& shown) {
        // Points to the outer script's argument. The inner script may use it because it runs while
        // the outer script is still waiting in Click.
        outer_shown = &shown;
        EXPECT_TRUE(shown.Click("cmdAction"));
        inner_returned_first = !inner.IsShown() && outer.IsShown();
        EXPECT_TRUE(shown.Type("txtValue", "back in outer"));
        shown.Click("cmdHide");
    });
    User().WhenShown([&](ShownForm& shown) {
        EXPECT_TRUE(outer.IsShown());
        // The outer form is still shown but covered, so the typing is refused and its text stays
        // empty until the inner form has gone.
        EXPECT_FALSE(outer_shown->Type("txtValue", "through the inner form"));
        EXPECT_TRUE(shown.Type("txtValue", "inner"));
        shown.Click("cmdHide");
    });

    outer.ShowModal();

    EXPECT_TRUE(inner_returned_first);
    EXPECT_EQ(outer.txtValue->Text(), "back in outer");
    EXPECT_EQ(inner.txtValue->Text(), "inner");
    ASSERT_EQ(Showings().size(), 2u);
    // Showings are recorded in the order they start, so Outer comes first although Inner ended
    // first.
    EXPECT_EQ(Showings()[0].caption, "Outer");
    EXPECT_EQ(Showings()[1].caption, "Inner");
    EXPECT_FALSE(Showings()[0].unscripted);
    EXPECT_FALSE(Showings()[1].unscripted);
}

TEST_F(ModalShowingTest, ShowingAFormThatIsShownRaises400AndKeepsTheShowing) {
    std::optional<platform::ComError> raised;
    User().WhenShown([&](ShownForm& shown) {
        // Caught inside the script: an exception that left the script would end the showing that
        // has to go on here. The refused call adds no record.
        raised = support::RaisedError([&] { form_.ShowModal(); });
        EXPECT_TRUE(form_.IsShown());
        EXPECT_TRUE(shown.Click("cmdHide"));
    });

    form_.ShowModal();

    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Number(), 400);
    EXPECT_EQ(raised->Description(), "Form already displayed; can't show modally");
    EXPECT_EQ(Showings().size(), 1u);
}

TEST_F(ModalShowingTest, AShowingWithoutAScriptIsClosedAndRecordedAsUnscripted) {
    form_.ShowModal();

    EXPECT_FALSE(form_.IsShown());
    EXPECT_FALSE(form_.IsLoaded());
    ASSERT_EQ(Showings().size(), 1u);
    EXPECT_TRUE(Showings()[0].unscripted);
}

TEST_F(ModalShowingTest, AScriptThatLeavesTheFormShownIsClosedAndRecordedAsUnscripted) {
    User().WhenShown([](ShownForm& shown) { shown.Type("txtValue", "typed"); });

    form_.ShowModal();

    EXPECT_FALSE(form_.IsLoaded());
    ASSERT_EQ(Showings().size(), 1u);
    EXPECT_TRUE(Showings()[0].unscripted);
    // Empty although the script typed text, because the snapshot is taken before the script runs.
    EXPECT_EQ(Showings()[0].on_show.Control("txtValue").text, "");
}

TEST_F(ModalShowingTest, AScriptThatThrowsEndsTheShowingAndTheNextOneRuns) {
    User().WhenShown([](ShownForm&) { throw std::runtime_error("script failed"); });
    User().WhenShown([](ShownForm& shown) { EXPECT_TRUE(shown.Click("cmdHide")); });

    // The exception passes out through ShowModal, which still has to end the showing; otherwise
    // the next call would raise 400 for a form already displayed.
    EXPECT_THROW(form_.ShowModal(), std::runtime_error);
    EXPECT_FALSE(form_.IsShown());

    form_.ShowModal();
    EXPECT_FALSE(form_.IsShown());
    EXPECT_TRUE(form_.IsLoaded());
    // The showing whose script threw is recorded as well.
    EXPECT_EQ(Showings().size(), 2u);
}

// A plain TEST without a HeadlessForms object, so no backend is there to show the form.
TEST(ModalShowingWithoutBackendTest, FailsClearlyAndLeavesTheFormHidden) {
    TestForm form;
    const std::optional<platform::ComError> error = support::RaisedError([&] { form.ShowModal(); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), platform::E_FAIL);
    EXPECT_NE(error->Description().find("No forms backend is installed"), std::string::npos);
    EXPECT_FALSE(form.IsShown());
    // ShowModal loads the form before it fails, and the failure does not undo the load.
    EXPECT_TRUE(form.IsLoaded());
}

}  // namespace
