/*
 * Checks which control of a form has the focus when a showing starts, and how clicks, typing and
 * SetFocus move it. Most checks read the snapshot that the recorder takes as each showing begins,
 * before the script acts; the others ask the form for its active control during the script. Focus
 * survives a hide, so several tests show one form twice and compare the two snapshots.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/forms/headless_forms.h"
#include "platform/com/com_error.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/raised_error.h"

namespace {

using forms_test::TestForm;
using headless::ShownForm;

class FocusTest : public ::testing::Test {
protected:
    // The focused control as the showing started, by name.
    std::optional<std::string> FirstFocusOfShowing(std::size_t showing) const {
        // at() throws when fewer showings were recorded, so a missing showing fails the test
        // instead of reading past the end.
        const headless::ControlSnapshot* active = forms_.Recorder().Showings().at(showing).on_show.Active();
        if (active == nullptr) return std::nullopt;
        // An element of a control array shares its name with the others, so its index is added, as
        // in "optChoice(1)"; other controls give the bare name.
        return active->name + (active->index ? "(" + std::to_string(*active->index) + ")" : "");
    }

    headless::HeadlessForms forms_;
};

struct FirstFocusCase {
    const char* what;
    std::function<void(TestForm&)> change;
    std::optional<std::string> focused;
};

TEST_F(FocusTest, FirstFocusIsTheLowestTabIndexThatCanTakeIt) {
    // The rows walk down the tab order: txtValue, comboKind, cmdAction, cmdHide, then the options.
    // Disabling or hiding framInput rules out both txtValue and comboKind, because a control
    // cannot take the focus when its frame cannot be used, so cmdAction is next.
    const std::vector<FirstFocusCase> cases = {
        {"as designed: the label and the frame below it never take it", [](TestForm&) {}, "txtValue"},
        {"the lowest control disabled", [](TestForm& f) { f.txtValue->PutEnabled(false); }, "comboKind"},
        {"the lowest control hidden", [](TestForm& f) { f.txtValue->PutVisible(false); }, "comboKind"},
        {"its frame disabled", [](TestForm& f) { f.framInput->PutEnabled(false); }, "cmdAction"},
        {"its frame hidden", [](TestForm& f) { f.framInput->PutVisible(false); }, "cmdAction"},
        {"a lower tab index given in code", [](TestForm& f) { f.cmdHide->PutTabIndex(0); }, "cmdHide"},
        {"only the options left",
         [](TestForm& f) {
             f.framInput->PutEnabled(false);
             f.cmdAction->PutEnabled(false);
             f.cmdHide->PutVisible(false);
         },
         "optChoice(1)"},
        {"nothing that can take it",
         [](TestForm& f) {
             f.framInput->PutEnabled(false);
             f.cmdAction->PutEnabled(false);
             f.cmdHide->PutEnabled(false);
             f.framChoice->PutVisible(false);
         },
         std::nullopt},
    };
    // One recorder serves all the cases and each shows a fresh form once, so the case number is
    // also the showing number. No script is queued; the snapshot is recorded all the same.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        TestForm form;
        cases[i].change(form);
        form.ShowModal();
        EXPECT_EQ(FirstFocusOfShowing(i), cases[i].focused);
    }
}

TEST_F(FocusTest, ThePersonsActionsMoveTheFocusAndAShowingAfterAHideKeepsIt) {
    TestForm form;
    std::string focused_after_click;
    forms_.User().WhenShown([&](ShownForm& shown) {
        shown.Click("cmdAction");
        focused_after_click = form.ActiveControl()->Name();
        // Typing into a disabled control must not bring the focus back to it. The click on cmdHide
        // then moves the focus there and hides the form, which is where the second showing starts.
        form.txtValue->PutEnabled(false);
        shown.Type("txtValue", "not typed");
        shown.Click("cmdHide");
    });
    form.ShowModal();

    EXPECT_EQ(focused_after_click, "cmdAction");
    EXPECT_EQ(FirstFocusOfShowing(0), "txtValue");
    form.ShowModal();
    EXPECT_EQ(FirstFocusOfShowing(1), "cmdHide");
}

TEST_F(FocusTest, AFocusedControlThatCanNoLongerTakeItGivesItUpAtTheNextShowing) {
    TestForm form;
    // Hidden from code and not by clicking cmdHide, since a click would move the focus away from
    // txtValue, the control this test disables next.
    forms_.User().WhenShown([](ShownForm& shown) { shown.Form().Hide(); });
    form.ShowModal();
    EXPECT_EQ(FirstFocusOfShowing(0), "txtValue");
    form.txtValue->PutEnabled(false);
    form.ShowModal();
    EXPECT_EQ(FirstFocusOfShowing(1), "comboKind");
}

TEST_F(FocusTest, SetFocusRaises5WhereAPersonCouldNotPutIt) {
    TestForm form;
    const auto error_number = [](const std::function<void()>& call) { return support::RaisedErrorNumber(call); };
    // The button is enabled and visible, but the form is not shown yet, so SetFocus fails.
    EXPECT_EQ(error_number([&] { form.cmdAction->SetFocus(); }), platform::kInvalidProcedureCall);

    forms_.User().WhenShown([&](ShownForm& shown) {
        form.cmdAction->SetFocus();
        EXPECT_EQ(form.ActiveControl(), &*form.cmdAction);
        EXPECT_EQ(error_number([&] { form.lblTitle->SetFocus(); }), platform::kInvalidProcedureCall);
        form.cmdHide->PutEnabled(false);
        EXPECT_EQ(error_number([&] { form.cmdHide->SetFocus(); }), platform::kInvalidProcedureCall);
        // The refused calls have left the focus where it was.
        EXPECT_EQ(form.ActiveControl(), &*form.cmdAction);
        shown.PressCloseBox();
    });
    form.ShowModal();
}

}  // namespace
