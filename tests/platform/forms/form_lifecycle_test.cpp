/*
 * Checks when a form loads, what loading creates and what unloading discards. A form loads by
 * itself at the first touch of a control or property, and an unload drops the controls with their
 * states but keeps the form object's own members, so a later touch builds the controls afresh. The
 * counters and the action hook of TestForm show how often the load and click handlers ran. Two
 * small forms with faulty designs cover the errors that come from a form's own code.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <optional>

#include "hosts/headless/forms/headless_forms.h"
#include "platform/com/com_error.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/raised_error.h"

namespace {

using forms_test::TestForm;

class FormLifecycleTest : public ::testing::Test {
protected:
    headless::HeadlessForms forms_;
    TestForm form_;
};

TEST_F(FormLifecycleTest, ACreatedFormIsNotLoaded) {
    EXPECT_FALSE(form_.IsLoaded());
    EXPECT_FALSE(form_.IsShown());
    EXPECT_EQ(form_.loads, 0);
}

TEST_F(FormLifecycleTest, TouchingAControlOrAPropertyLoadsTheForm) {
    const std::vector<std::pair<const char*, std::function<void(TestForm&)>>> touches = {
        {"a control's property", [](TestForm& f) { (void)f.txtValue->Text(); }},
        {"a control through operator*", [](TestForm& f) { (*f.comboKind).PutText("x"); }},
        {"an element of a control array", [](TestForm& f) { (void)f.optChoice(2).Value(); }},
        {"the form's caption", [](TestForm& f) { (void)f.Caption(); }},
        {"the form's controls", [](TestForm& f) { (void)f.Controls(); }},
        {"hiding the form", [](TestForm& f) { f.Hide(); }},
    };
    for (const auto& [what, touch] : touches) {
        SCOPED_TRACE(what);
        // A fresh form for each touch, because a form that is already loaded would hide whether
        // this touch loads it.
        TestForm form;
        touch(form);
        EXPECT_TRUE(form.IsLoaded());
        EXPECT_FALSE(form.IsShown());
        EXPECT_EQ(form.loads, 1);
    }
}

TEST_F(FormLifecycleTest, LoadCreatesTheControlsInDesignOrderAndRunsFormLoadOnce) {
    form_.Load();
    // The second call finds the form loaded and does nothing, so the load handler has run once.
    form_.Load();
    EXPECT_EQ(form_.loads, 1);
    std::vector<std::string> names;
    for (const auto& control : form_.Controls()) names.push_back(control->Name());
    // optChoice appears twice because both elements of the control array carry the same name and
    // differ only by index.
    EXPECT_EQ(names, (std::vector<std::string>{"lblTitle", "framInput", "txtValue", "comboKind", "cmdAction", "cmdHide",
                                               "framChoice", "optChoice", "optChoice", "dlgSave"}));
    EXPECT_EQ(form_.Caption(), "Test Form");
    EXPECT_EQ(form_.ClientWidth(), 4800);
    EXPECT_EQ(&form_.txtValue->Container()->Parent(), &form_);
    EXPECT_EQ(form_.txtValue->Container(), &*form_.framInput);
    // A control placed directly on the form has no container; only one inside a frame does.
    EXPECT_EQ(form_.cmdAction->Container(), nullptr);
    EXPECT_EQ(form_.optChoice(2).Index(), 2);
    EXPECT_EQ(form_.comboKind->ListCount(), 2);
}

TEST_F(FormLifecycleTest, UnloadLosesTheControlStatesAndKeepsTheFormsMembers) {
    form_.txtValue->PutText("typed");
    form_.comboKind->PutText("changed");
    // Setting the option from code runs its click handler too, which is why choice_clicks holds 2
    // further down.
    form_.optChoice(2).PutValue(true);
    form_.dlgSave->PutFilter("All (*.*) | *.*");
    form_.note = "kept";

    form_.Unload();

    EXPECT_FALSE(form_.IsLoaded());
    EXPECT_EQ(form_.loads, 1);
    EXPECT_EQ(form_.note, "kept");
    EXPECT_EQ(form_.choice_clicks, std::vector<std::int16_t>{2});

    // This read loads the form again, so the checks from here on see new controls. The list has 2
    // entries again, not 4: it was filled anew and not added to.
    EXPECT_EQ(form_.txtValue->Text(), "");
    EXPECT_EQ(form_.loads, 2);
    EXPECT_EQ(form_.comboKind->Text(), "first");
    EXPECT_EQ(form_.comboKind->ListCount(), 2);
    EXPECT_FALSE(form_.optChoice(2).Value());
    EXPECT_EQ(form_.dlgSave->Filter(), "");
}

TEST_F(FormLifecycleTest, HandlersAreWiredAgainAtEveryLoad) {
    // Nothing is loaded yet, so this does nothing. The form is then loaded twice, by Load and by
    // the touch of optChoice; a count of exactly one click for each control shows that the
    // handlers were neither lost nor wired twice.
    form_.Unload();
    form_.Load();
    form_.Unload();
    form_.optChoice(1).PutValue(true);
    form_.cmdAction->Click();
    EXPECT_EQ(form_.choice_clicks, std::vector<std::int16_t>{1});
    EXPECT_EQ(form_.action_clicks, 1);
}

TEST_F(FormLifecycleTest, UnloadingAFormThatIsNotLoadedDoesNothing) {
    form_.Unload();
    EXPECT_FALSE(form_.IsLoaded());
    EXPECT_EQ(form_.loads, 0);
}

TEST_F(FormLifecycleTest, AHandlerMayUnloadTheFormOfItsOwnControl) {
    // The unload happens while the button's Click is still running, so the control being clicked
    // has to survive until that call returns.
    form_.action = [this] { form_.Unload(); };
    form_.cmdAction->Click();
    EXPECT_FALSE(form_.IsLoaded());
    EXPECT_EQ(form_.action_clicks, 1);
}

TEST_F(FormLifecycleTest, AnArrayElementTheDesignDidNotCreateRaises340) {
    // The design creates elements 1 and 2. The error comes from picking the element, before any
    // property is used.
    const std::optional<platform::ComError> error = support::RaisedError([&] { (void)form_.optChoice(3); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), 340);
}

// A form whose design leaves out one of its controls: reaching it is a fault of the form's code.
class IncompleteForm : public platform::Form {
public:
    platform::ControlSlot<platform::TextBox> txtMade{*this};
    platform::ControlSlot<platform::TextBox> txtForgotten{*this};

protected:
    // Only txtMade is created; the slot of txtForgotten stays empty.
    void Design() override { Create(txtMade, {.name = "txtMade"}); }
};

TEST_F(FormLifecycleTest, ASlotTheDesignLeftEmptyIsALogicError) {
    IncompleteForm form;
    EXPECT_THROW((void)form.txtForgotten->Text(), std::logic_error);
    // The load itself succeeded: the empty slot is noticed only when it is reached.
    EXPECT_TRUE(form.IsLoaded());
}

// A form whose design names one control twice.
class DuplicateNameForm : public platform::Form {
public:
    platform::ControlSlot<platform::TextBox> txtA{*this};
    platform::ControlSlot<platform::TextBox> txtB{*this};

protected:
    // The second Create repeats a name outside a control array, which makes the load throw.
    void Design() override {
        Create(txtA, {.name = "txtSame"});
        Create(txtB, {.name = "txtSame"});
    }
};

TEST_F(FormLifecycleTest, AFailedDesignLeavesTheFormUnloaded) {
    DuplicateNameForm form;
    EXPECT_THROW(form.Load(), std::logic_error);
    EXPECT_FALSE(form.IsLoaded());
    // The failed load left nothing behind that counts as loaded, so a second attempt runs the
    // design again and fails in the same way.
    EXPECT_THROW(form.Load(), std::logic_error);
}

}  // namespace
