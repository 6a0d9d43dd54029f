/*
 * Checks which controls a scripted person can act on while a form is shown. An action that cannot
 * reach its control returns false and changes nothing, whereas a wrong name or kind of control
 * throws, because then the script itself is at fault. The main test runs a table of cases: each
 * changes a form, shows it, acts on it from the script and compares the result and the observed
 * state. The others cover a form that is not the one shown, faulty scripts and access to the
 * form's own class.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/forms/headless_forms.h"
#include "tests/platform/forms/test_form.h"

namespace {

using forms_test::TestForm;
using headless::ShownForm;

// One action of the person, on a form changed beforehand, and the state that the action
// changes when it reaches its control.
struct PersonCase {
    const char* what;
    // Runs before the showing. Touching a control here loads the form, and ShowModal then shows it
    // with these changes in place.
    std::function<void(TestForm&)> change;
    // Returns what the person's action reported: true if it reached its control.
    std::function<bool(ShownForm&, TestForm&)> act;
    std::function<std::string(TestForm&)> observe;
    bool acts;
    // Kept as a string so that texts and click counts can share one table; one click is "1".
    std::string observed;
};

const auto kNoChange = [](TestForm&) {};
const auto kText = [](TestForm& f) { return f.txtValue->Text(); };
const auto kComboText = [](TestForm& f) { return f.comboKind->Text(); };
const auto kChoiceClicks = [](TestForm& f) { return std::to_string(f.choice_clicks.size()); };
const auto kActionClicks = [](TestForm& f) { return std::to_string(f.action_clicks); };

TEST(ScriptedPersonTest, ActsOnlyOnControlsAPersonCanReach) {
    // The cases reach controls by name and by reference, and both ways must obey the same rules.
    // Hiding or disabling a frame also blocks the controls inside it, although their own settings
    // are unchanged: with framInput disabled, typing into comboKind leaves "first".
    const std::vector<PersonCase> cases = {
        {"type into a text box", kNoChange, [](ShownForm& s, TestForm& f) { return s.Type(*f.txtValue, "typed"); },
         kText, true, "typed"},
        {"type into a disabled text box", [](TestForm& f) { f.txtValue->PutEnabled(false); },
         [](ShownForm& s, TestForm&) { return s.Type("txtValue", "typed"); }, kText, false, ""},
        {"type into a text box in a hidden frame", [](TestForm& f) { f.framInput->PutVisible(false); },
         [](ShownForm& s, TestForm&) { return s.Type("txtValue", "typed"); }, kText, false, ""},
        {"type into a combo box", kNoChange, [](ShownForm& s, TestForm&) { return s.Type("comboKind", "typed"); },
         kComboText, true, "typed"},
        {"type into a combo box in a disabled frame", [](TestForm& f) { f.framInput->PutEnabled(false); },
         [](ShownForm& s, TestForm& f) { return s.Type(*f.comboKind, "typed"); }, kComboText, false, "first"},
        {"pick a list item", kNoChange, [](ShownForm& s, TestForm&) { return s.Pick("comboKind", 1); }, kComboText,
         true, "second"},
        {"pick from a disabled combo box", [](TestForm& f) { f.comboKind->PutEnabled(false); },
         [](ShownForm& s, TestForm& f) { return s.Pick(*f.comboKind, 1); }, kComboText, false, "first"},
        {"choose an option", kNoChange, [](ShownForm& s, TestForm&) { return s.Choose("optChoice", 2); }, kChoiceClicks,
         true, "1"},
        {"choose a disabled option", [](TestForm& f) { f.optChoice(2).PutEnabled(false); },
         [](ShownForm& s, TestForm&) { return s.Choose("optChoice", 2); }, kChoiceClicks, false, "0"},
        {"choose an option in a hidden frame", [](TestForm& f) { f.framChoice->PutVisible(false); },
         [](ShownForm& s, TestForm& f) { return s.Choose(f.optChoice(1)); }, kChoiceClicks, false, "0"},
        {"click a button", kNoChange, [](ShownForm& s, TestForm& f) { return s.Click(*f.cmdAction); }, kActionClicks,
         true, "1"},
        {"click a disabled button", [](TestForm& f) { f.cmdAction->PutEnabled(false); },
         [](ShownForm& s, TestForm&) { return s.Click("cmdAction"); }, kActionClicks, false, "0"},
        {"click a hidden button", [](TestForm& f) { f.cmdAction->PutVisible(false); },
         [](ShownForm& s, TestForm&) { return s.Click("cmdAction"); }, kActionClicks, false, "0"},
    };
    for (const PersonCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new backend and form for each case keep clicks and leftover state from reaching the
        // next one.
        headless::HeadlessForms forms;
        TestForm form;
        c.change(form);
        // Starts as the opposite of the expected result, so a case whose script never runs fails.
        bool acted = !c.acts;
        std::string observed;
        forms.User().WhenShown([&](ShownForm& shown) {
            acted = c.act(shown, form);
            // Read while the form is still up, straight after the action.
            observed = c.observe(form);
            // Hides the form from code, so ending the showing does not depend on the clicks under
            // test.
            form.Hide();
        });
        form.ShowModal();
        EXPECT_EQ(acted, c.acts);
        EXPECT_EQ(observed, c.observed);
    }
}

TEST(ScriptedPersonTest, AControlOfAnotherFormIsOutOfReach) {
    headless::HeadlessForms forms;
    TestForm form;
    TestForm other;
    // Loaded beforehand, so its controls exist and are enabled; what puts them out of reach is
    // that another form is the one shown.
    other.Load();
    forms.User().WhenShown([&](ShownForm& shown) {
        EXPECT_FALSE(shown.Click(*other.cmdAction));
        EXPECT_FALSE(shown.Type(*other.txtValue, "typed"));
        form.Hide();
    });
    form.ShowModal();
    EXPECT_EQ(other.action_clicks, 0);
    EXPECT_EQ(other.txtValue->Text(), "");
}

TEST(ScriptedPersonTest, ANameTheFormDoesNotHaveOrOfTheWrongKindIsAScriptFault) {
    headless::HeadlessForms forms;
    TestForm form;
    forms.User().WhenShown([&](ShownForm& shown) {
        // EXPECT_THROW catches each exception inside the script, so the script goes on and reaches
        // Hide.
        EXPECT_THROW(shown.Click("cmdMissing"), std::invalid_argument);
        EXPECT_THROW(shown.Type("cmdAction", "typed"), std::invalid_argument);
        // The design creates elements 1 and 2 only, so index 3 names no control.
        EXPECT_THROW(shown.Choose("optChoice", 3), std::invalid_argument);
        EXPECT_THROW(shown.Pick("txtValue", 0), std::invalid_argument);
        form.Hide();
    });
    form.ShowModal();
    // The script hid the form itself, so the caught faults do not make the showing count as
    // unscripted.
    EXPECT_FALSE(forms.Recorder().Showings().at(0).unscripted);
}

TEST(ScriptedPersonTest, TheScriptReachesTheFormsOwnClass) {
    headless::HeadlessForms forms;
    TestForm form;
    forms.User().WhenShown([](ShownForm& shown) {
        // Gives the shown form as a TestForm, so the script can use its slots without capturing
        // the form.
        auto& typed = shown.FormAs<TestForm>();
        shown.Type(*typed.txtValue, "typed");
        // A snapshot taken during the script holds the current state, so it includes the text just
        // typed.
        EXPECT_EQ(shown.Snapshot().Control("txtValue").text, "typed");
        shown.Click(*typed.cmdHide);
    });
    form.ShowModal();
    EXPECT_EQ(form.txtValue->Text(), "typed");
}

}  // namespace
