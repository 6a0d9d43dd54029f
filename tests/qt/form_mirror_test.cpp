// Any form of the forms runtime as widgets: nested showings, changes made by code shown, a
// person's edits taken into the model, a failing handler reported.
#include <string>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/com/com_error.h"
#include "tests/platform/forms/test_form.h"
#include "tests/qt/qt_session.h"

namespace qt_test {
namespace {

using forms_test::TestForm;
using FormMirrorTest = QtSession;

// Two forms, the inner one shown from the outer one's action; `returned` notes each showing
// as it returns.
struct NestedForms {
    // The action captures `this`, so a NestedForms must stay where it was built. "inner" is noted
    // only once the inner ShowModal has returned, still inside the outer form's click.
    NestedForms() {
        outer.action = [this] {
            inner.ShowModal();
            returned.push_back("inner");
        };
    }

    TestForm outer{"Outer"};
    TestForm inner{"Inner"};
    std::vector<std::string> returned;
};

// ShowModal blocks until its showing ends, so what the person will do is laid down before it. The
// outer click runs the inner showing, whose own action hides the outer form. The outer window
// vanishes then, but its ShowModal can return only after the inner one, as it lies beneath it on
// the call stack.
TEST_F(FormMirrorTest, ShowingsNestAndAFormHiddenFromAnInnerShowingEndsWhenThatOneReturns) {
    NestedForms forms;
    TestForm& outer = forms.outer;
    std::vector<std::string>& returned = forms.returned;
    forms.inner.action = [&] { outer.Hide(); };

    person_.When<QDialog>({.name = "TestForm", .title = "Outer"}, [&](QDialog& window) {
        EXPECT_EQ(window.parentWidget(), &main_window_);
        Click(Child(window, "cmdAction"));
        EXPECT_EQ(returned, std::vector<std::string>{"inner"}) << "the inner showing ran inside the click";
        EXPECT_FALSE(window.isVisible());
    });
    person_.When<QDialog>({.name = "TestForm", .title = "Inner"}, [&](QDialog& window) {
        const QDialog* outer_window = nullptr;
        // Both windows carry the object name "TestForm", so only the title tells the outer from
        // the inner.
        for (const QDialog* dialog : main_window_.findChildren<QDialog*>("TestForm")) {
            if (dialog->windowTitle() == "Outer") outer_window = dialog;
        }
        // A failed ASSERT leaves this lambda only, not the whole test; it guards the dereferences
        // below.
        ASSERT_NE(outer_window, nullptr);
        EXPECT_TRUE(outer_window->isVisible());
        Click(Child(window, "cmdAction"));
        EXPECT_FALSE(outer.IsShown());
        EXPECT_FALSE(outer_window->isVisible()) << "hidden at once";
        EXPECT_TRUE(window.isVisible()) << "the inner showing goes on";
        Click(Child(window, "cmdHide"));
    });
    outer.ShowModal();
    returned.push_back("outer");
    EXPECT_EQ(returned, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_TRUE(person_.Done());
}

// The action runs within the click, so every change must have reached the widgets by the time
// Click returns, with no new showing in between.
TEST_F(FormMirrorTest, WhatCodeChangesIsShownAtOnce) {
    TestForm form("Mirror");
    form.action = [&] {
        form.PutCaption("Changed");
        // The form measures in units of 15 to the pixel: 6000 / 15 gives the 400 pixels expected
        // below.
        form.PutClientWidth(6000);
        form.lblTitle->PutCaption("Depth:");
        form.txtValue->PutText("12.5");
        form.comboKind->AddItem("third");
        // Indexes start at 0, so 2 is the item just added; it has to be in the list before it can
        // be chosen.
        form.comboKind->PutListIndex(2);
        form.optChoice(2).PutValue(true);
        // Qt will not uncheck the chosen button of an exclusive group by a plain
        // setChecked(false), yet the model allows a group with no option chosen, and the widgets
        // have to follow it.
        form.optChoice(2).PutValue(false);
        form.framInput->PutEnabled(false);
        form.cmdHide->PutVisible(false);
        // 600 / 15 and 1500 / 15 give the left of 40 and the width of 100 in the expected
        // rectangle; top and height are left alone.
        form.cmdAction->PutLeft(600);
        form.cmdAction->PutWidth(1500);
        form.framChoice->PutCaption("Picked");
        form.optChoice(1).SetFocus();
    };
    person_.When<QDialog>({.name = "TestForm"}, [&](QDialog& window) {
        Click(Child(window, "cmdAction"));
        EXPECT_EQ(window.windowTitle(), "Changed");
        EXPECT_EQ(window.width(), 400);
        EXPECT_EQ(Child<QLabel>(window, "lblTitle").text(), "Depth:");
        EXPECT_EQ(Child<QLineEdit>(window, "txtValue").text(), "12.5");
        const auto& combo = Child<QComboBox>(window, "comboKind");
        EXPECT_EQ(combo.count(), 3);
        EXPECT_EQ(combo.currentIndex(), 2);
        EXPECT_EQ(combo.currentText(), "third");
        EXPECT_FALSE(Child<QRadioButton>(window, "optChoice(1)").isChecked());
        EXPECT_FALSE(Child<QRadioButton>(window, "optChoice(2)").isChecked()) << "an option cleared by code";
        EXPECT_FALSE(Child(window, "txtValue").isEnabled()) << "inside a disabled frame";
        EXPECT_FALSE(Child(window, "cmdHide").isVisible());
        EXPECT_EQ(Child(window, "cmdAction").geometry(), QRect(40, 200, 100, 25));
        EXPECT_EQ(Child<QGroupBox>(window, "framChoice").title(), "Picked");
        EXPECT_EQ(FocusName(), "optChoice(1)");
        // The action has hidden cmdHide, so the showing is ended by closing the window.
        window.close();
    });
    form.ShowModal();
    EXPECT_EQ(form.action_clicks, 1);
}

// Checks the way from widget to model: after each input the model is read at once, while the form
// is still shown.
TEST_F(FormMirrorTest, APersonsEditsReachTheModelOnceEach) {
    TestForm form("Edits");
    person_.When<QDialog>({.name = "TestForm"}, [&](QDialog& window) {
        auto& box = Child<QLineEdit>(window, "txtValue");
        Click(box);
        EXPECT_EQ(form.ActiveControl(), &*form.txtValue);
        QTest::keyClicks(&box, "4.75");
        EXPECT_EQ(form.txtValue->Text(), "4.75");
        EXPECT_EQ(box.cursorPosition(), 4) << "the model's echo of each key leaves the cursor where it was";

        auto& combo = Child<QComboBox>(window, "comboKind");
        // "fir" begins the item "first", which Qt's default completion for an editable combo box
        // would fill in. As the text matches no whole item, the index stays -1.
        TypeOver(*combo.lineEdit(), "fir");
        EXPECT_EQ(form.comboKind->Text(), "fir") << "nothing completes the typed text";
        EXPECT_EQ(form.comboKind->ListIndex(), -1);
        // From -1 the Down key goes to item 0, then to item 1, and the text follows the index each
        // time.
        Press(Qt::Key_Down);
        EXPECT_EQ(form.comboKind->ListIndex(), 0);
        EXPECT_EQ(form.comboKind->Text(), "first");
        Press(Qt::Key_Down);
        EXPECT_EQ(form.comboKind->ListIndex(), 1);
        EXPECT_EQ(form.comboKind->Text(), "second");

        Click(Child(window, "optChoice(2)"));
        // Clicking the option already chosen raises no further click in the model: three clicks on
        // the options leave only {2, 1} in choice_clicks.
        Click(Child(window, "optChoice(2)"));
        EXPECT_TRUE(Child<QRadioButton>(window, "optChoice(2)").isChecked()) << "a click never clears an option";
        Click(Child(window, "optChoice(1)"));
        EXPECT_EQ(form.choice_clicks, (std::vector<std::int16_t>{2, 1}));
        EXPECT_TRUE(form.optChoice(1).Value());
        EXPECT_FALSE(form.optChoice(2).Value());
        EXPECT_EQ(form.ActiveControl(), &form.optChoice(1));

        Click(Child(window, "cmdAction"));
        EXPECT_EQ(form.action_clicks, 1);
        Click(Child(window, "cmdHide"));
    });
    form.ShowModal();
    EXPECT_TRUE(person_.Done());
}

// The exception must not travel through Qt's event loop, so it ends as a message box inside the
// click. ShowModal is called once, so the last step, which presses cmdHide, acts on the same
// showing after the box is accepted.
TEST_F(FormMirrorTest, AFailingHandlerIsReportedAndTheFormGoesOn) {
    TestForm form("Failing");
    form.action = [] { throw platform::ComError(platform::kTypeMismatch); };
    person_.When<QDialog>({.name = "TestForm"}, [&](QDialog& window) { Click(Child(window, "cmdAction")); });
    person_.When<QMessageBox>({}, [&](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.windowTitle(), "Tallowmere");
        EXPECT_EQ(box.text(), "Run-time error '13':\n\nType mismatch");
        box.accept();
    });
    person_.When<QDialog>({.name = "TestForm"}, [&](QDialog& window) { Click(Child(window, "cmdHide")); });
    form.ShowModal();
    EXPECT_TRUE(person_.Done());
}

TEST_F(FormMirrorTest, ANewBackendShowsAFormLoadedBeforeItCame) {
    TestForm form("Kept");
    form.txtValue->PutText("kept");
    RemoveQtBackends();
    InstallQtBackends();
    person_.When<QDialog>({.name = "TestForm"}, [&](QDialog& window) {
        EXPECT_EQ(Child<QLineEdit>(window, "txtValue").text(), "kept");
        // One load in all, across both backends: the new window is filled from the model the form
        // kept, not by loading the form again.
        EXPECT_EQ(form.loads, 1);
        Click(Child(window, "cmdHide"));
    });
    form.ShowModal();
}

// The application quits while showings run (its main window closed, say): every nested loop ends,
// each showing returns with its form hidden, and what the add-in does next with its forms is
// safe. The showings run inside the application's own loop, as in a host.
TEST_F(FormMirrorTest, QuittingTheApplicationEndsEveryShowing) {
    NestedForms forms;
    // This click returns only when the quit below has ended the inner showing; neither handler
    // hides a form itself.
    person_.When<QDialog>({.name = "TestForm", .title = "Outer"},
                          [&](QDialog& window) { Click(Child(window, "cmdAction")); });
    person_.When<QDialog>({.name = "TestForm", .title = "Inner"}, [&](QDialog&) { QCoreApplication::quit(); });
    // The zero timer fires only once exec is running, which puts both showings inside the
    // application's loop. The quit ends that loop too, so exec returns and the checks after it
    // run.
    QTimer::singleShot(0, [&] {
        forms.outer.ShowModal();
        forms.returned.push_back("outer");
        EXPECT_FALSE(forms.inner.IsShown());
        EXPECT_FALSE(forms.outer.IsShown());
        // Hiding a form that is no longer shown, and unloading both after the quit, must do no
        // harm.
        forms.outer.Hide();
        forms.inner.Unload();
        forms.outer.Unload();
    });
    QCoreApplication::exec();
    EXPECT_EQ(forms.returned, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_TRUE(person_.Done());
    // findChildren also finds hidden windows, so this holds only if unloading has destroyed them.
    EXPECT_TRUE(main_window_.findChildren<QDialog*>("TestForm").isEmpty());
}

}  // namespace
}  // namespace qt_test
