// Message boxes and the save-file dialog as Qt shows them.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/com/com_error.h"
#include "platform/forms/common_dialog.h"
#include "platform/forms/msg_box.h"
#include "tests/platform/forms/test_form.h"
#include "tests/qt/qt_session.h"
#include "tests/support/raised_error.h"

namespace qt_test {
namespace {

using BoxesTest = QtSession;

// Drives the platform's message boxes and save dialog through real Qt windows. A test first tells
// person_ what to do with the next window of a given kind, then makes the call that opens it; the
// call returns only when the window is closed, so the reaction has to be in place beforehand. The
// reaction checks what is shown and then clicks or types, and the test goes on to check what the
// call gave back. Done() at the end tells whether the reactions set up were used.
struct BoxCase {
    std::string text;
    std::int32_t style;
    std::optional<std::string> title;
    QMessageBox::Icon icon;
    QString shown_title;
    QString shown_text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton pressed;
    platform::MsgBoxResult result;
};

TEST_F(BoxesTest, AMessageBoxShowsItsIconTitleLinesAndButtons) {
    const QMessageBox::StandardButtons ok = QMessageBox::Ok;
    const QMessageBox::StandardButtons yes_no = QMessageBox::Yes | QMessageBox::No;
    // The style is a sum: 4 asks for Yes and No, and 16-steps such as 32, 48 and 64 choose the
    // icon. No title gives the application's name, while an empty title stays empty. In the third
    // text CR, LF and CR LF each make one line break, but LF followed by CR makes two, hence the
    // blank line before "seven".
    const std::vector<BoxCase> cases{
        {"You must select (highlight) a layer first", 48, std::nullopt, QMessageBox::Warning, "Tallowmere",
         "You must select (highlight) a layer first", ok, QMessageBox::Ok, platform::kMsgBoxOk},
        {"32755\r\nCancel was selected.", 0, std::nullopt, QMessageBox::NoIcon, "Tallowmere",
         "32755\nCancel was selected.", ok, QMessageBox::Ok, platform::kMsgBoxOk},
        {"one\rtwo\nthree\r\n\r\nfive\n\rseven", 64, "Export", QMessageBox::Information, "Export",
         "one\ntwo\nthree\n\nfive\n\nseven", ok, QMessageBox::Ok, platform::kMsgBoxOk},
        {"<b>kept as typed</b>", 0, "", QMessageBox::NoIcon, "", "<b>kept as typed</b>", ok, QMessageBox::Ok,
         platform::kMsgBoxOk},
        {"Replace it?", 4 + 32, "Question", QMessageBox::Question, "Question", "Replace it?", yes_no, QMessageBox::No,
         platform::kMsgBoxNo},
        {"Replace it?", 4 + 32, "Question", QMessageBox::Question, "Question", "Replace it?", yes_no, QMessageBox::Yes,
         platform::kMsgBoxYes},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.text);
        person_.When<QMessageBox>({}, [&](QMessageBox& box) {
            EXPECT_EQ(box.icon(), c.icon);
            EXPECT_EQ(box.windowTitle(), c.shown_title);
            EXPECT_EQ(box.text(), c.shown_text);
            // Plain text is what keeps tags in a message visible as they were typed; Qt would
            // otherwise guess the format from the content.
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.standardButtons(), c.buttons);
            EXPECT_EQ(box.parentWidget(), &main_window_);
            Click(*box.button(c.pressed));
        });
        // Blocks until the reaction above has pressed a button, and gives that button's number.
        EXPECT_EQ(platform::MsgBox(c.text, c.style, c.title), c.result);
        EXPECT_TRUE(person_.Done());
    }
}

TEST_F(BoxesTest, WithoutAnApplicationNameTheBoxesTakeTheApplicationsDisplayName) {
    // Made without an application name; while it lives the box is shown through it, so the title
    // has to come from Qt.
    const qt_host::QtForms unnamed(&main_window_);
    person_.When<QMessageBox>({}, [](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QGuiApplication::applicationDisplayName());
        box.accept();
    });
    platform::MsgBox("No title given");
}

// A save dialog set as the exports set theirs.
platform::ComPtr<platform::ICommonDialog> SaveDialog(const std::string& filter = "DATA file (*.dat) | *.dat",
                                                     std::int32_t flags = 6) {
    // The callers that dismiss this dialog count on the cancel error being switched on here: it
    // makes ShowSave raise. The default flags include the overwrite prompt, and a test that wants
    // none passes other flags.
    platform::ComPtr<platform::ICommonDialog> dialog = platform::NewCommonDialog();
    dialog->PutFilter(filter);
    dialog->PutDialogTitle("Enter Export File Name");
    dialog->PutFileName("QuillZMapZ.dat");
    dialog->PutInitDir("C:\\Temp\\");
    dialog->PutCancelError(true);
    dialog->PutFlags(flags);
    return dialog;
}

// Canonical paths have their symbolic links resolved, so two spellings of one temporary folder
// compare equal.
QString FolderOf(const QFileDialog& dialog) { return dialog.directory().canonicalPath(); }

void Choose(QFileDialog& dialog, const QString& name) {
    // Both object names belong to the widgets of Qt's own file dialog; a native dialog would have
    // no such children to find.
    TypeOver(Child(dialog, "fileNameEdit"), name);
    Click(*Child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Save));
}

TEST_F(BoxesTest, TheSaveDialogIsQtsOwnWithTheRequestedFilterTitleNameAndFolder) {
    const QString scratch = QDir(QString::fromStdString(session_.PathOf(""))).canonicalPath();
    person_.When<QFileDialog>({}, [&](QFileDialog& dialog) {
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.windowTitle(), "Enter Export File Name");
        EXPECT_EQ(dialog.nameFilters(), QStringList{"DATA file (*.dat)"});
        EXPECT_EQ(FolderOf(dialog), scratch) << "C:\\Temp\\ is the temporary directory";
        EXPECT_EQ(Child<QLineEdit>(dialog, "fileNameEdit").text(), "QuillZMapZ.dat");
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        Choose(dialog, "chosen.dat");
    });
    auto dialog = SaveDialog();
    dialog->ShowSave();
    EXPECT_EQ(dialog->FileName(), session_.PathOf("chosen.dat"));

    // The filter is a list of description and pattern pairs divided by bars. The pattern is added
    // in brackets unless the description already has it, so "Grids" gains "(*.grd *.dat)" with the
    // semicolon turned into a space, while "Text (*.txt)" keeps its own and gains "(*.dat)". An
    // empty description leaves the pattern alone, and a last part without a partner is dropped.
    const std::vector<std::pair<std::string, QStringList>> filters{
        {"DATA file (*.gxf) | *.gxf", {"DATA file (*.gxf)"}},
        {"Grids | *.grd; *.dat | All files (*.*) | *.*", {"Grids (*.grd *.dat)", "All files (*.*)"}},
        {"Text (*.txt) | *.dat", {"Text (*.txt) (*.dat)"}},
        {"| *.dat | unpaired", {"(*.dat)"}},
    };
    for (const auto& [filter, shown] : filters) {
        SCOPED_TRACE(filter);
        person_.When<QFileDialog>({}, [&](QFileDialog& file_dialog) {
            EXPECT_EQ(file_dialog.nameFilters(), shown);
            file_dialog.reject();
        });
        // Dismissing the dialog raises, as SaveDialog asks for the cancel error; here it is only
        // the way out once the filters are checked.
        EXPECT_THROW(SaveDialog(filter)->ShowSave(), platform::ComError);
    }

    // A folder that names no place here: the dialog opens in the current folder.
    person_.When<QFileDialog>({}, [&](QFileDialog& file_dialog) {
        EXPECT_EQ(FolderOf(file_dialog), QDir::current().canonicalPath());
        file_dialog.reject();
    });
    dialog = SaveDialog();
    dialog->PutInitDir("D:\\Grids\\");
    EXPECT_THROW(dialog->ShowSave(), platform::ComError);
    EXPECT_TRUE(person_.Done());
}

TEST_F(BoxesTest, CancelInTheSaveDialogRaisesTheCancelErrorWhenAskedTo) {
    for (const bool cancel_error : {true, false}) {
        SCOPED_TRACE(cancel_error);
        person_.When<QFileDialog>({}, [](QFileDialog& dialog) {
            // A name is typed before Cancel so that the check of FileName below proves something:
            // the typed text must not replace the name set earlier.
            TypeOver(Child(dialog, "fileNameEdit"), "typed.dat");
            Click(*Child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Cancel));
        });
        auto dialog = SaveDialog();
        dialog->PutCancelError(cancel_error);
        const std::optional<platform::ComError> raised = support::RaisedError([&] { dialog->ShowSave(); });
        // With the cancel error off, ShowSave returns normally, and the unchanged file name is all
        // there is to see of the cancel.
        EXPECT_EQ(raised.has_value(), cancel_error);
        if (raised) {
            EXPECT_EQ(raised->Number(), platform::kCancelSelected);
        }
        EXPECT_EQ(dialog->FileName(), "QuillZMapZ.dat");
        EXPECT_TRUE(person_.Done());
    }
}

TEST_F(BoxesTest, AnExistingFileIsConfirmedAndNoReturnsToTheDialogWhereThePersonLeftIt) {
    // The stream is a temporary that closes at the end of this statement, so the file is on disk
    // before a dialog looks for it.
    std::ofstream(session_.PathOf("exists.dat")) << "old";
    const QString scratch = QDir(QString::fromStdString(session_.PathOf(""))).canonicalPath();
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        person_.When<QFileDialog>({}, [](QFileDialog& dialog) { Choose(dialog, "exists.dat"); });
        person_.When<QMessageBox>({}, [&](QMessageBox& prompt) {
            EXPECT_EQ(prompt.icon(), QMessageBox::Warning);
            EXPECT_EQ(prompt.windowTitle(), "Enter Export File Name");
            EXPECT_EQ(prompt.text(), QString::fromStdString(session_.PathOf("exists.dat")) +
                                         " already exists.\nDo you want to replace it?");
            // No is the default, so a mere Enter does not agree to the replacement.
            EXPECT_EQ(prompt.defaultButton(), prompt.button(QMessageBox::No));
            Click(*prompt.button(replace ? QMessageBox::Yes : QMessageBox::No));
        });
        // Only a No brings the dialog back. In the round with Yes this reaction would wait for a
        // window that does not come, and Done() would not hold.
        if (!replace) {
            person_.When<QFileDialog>({}, [&](QFileDialog& dialog) {
                EXPECT_EQ(FolderOf(dialog), scratch);
                EXPECT_EQ(Child<QLineEdit>(dialog, "fileNameEdit").text(), "exists.dat");
                Choose(dialog, "fresh.dat");
            });
        }
        auto dialog = SaveDialog();
        dialog->ShowSave();
        EXPECT_EQ(dialog->FileName(), session_.PathOf(replace ? "exists.dat" : "fresh.dat"));
        EXPECT_TRUE(person_.Done());
    }

    // Without the overwrite flag nothing is asked.
    person_.When<QFileDialog>({}, [](QFileDialog& dialog) { Choose(dialog, "exists.dat"); });
    // No reaction to a message box is set up here, as none may appear: the name of the existing
    // file is taken at once.
    auto dialog = SaveDialog("DATA file (*.dat) | *.dat", platform::kCdlHideReadOnly);
    dialog->ShowSave();
    EXPECT_EQ(dialog->FileName(), session_.PathOf("exists.dat"));
}

// A host's hooks: the dialog opens in the host's folder when it exists (the add-in's otherwise),
// with the add-in's name kept, and the host is told each file chosen, with the form whose
// showing the dialog came from; a No to the overwrite prompt leads to a second choice, told too.
TEST_F(BoxesTest, TheHostsHooksGiveTheFolderAndAreToldEachChoice) {
    const QString scratch = QDir(QString::fromStdString(session_.PathOf(""))).canonicalPath();
    const QString host_folder = QDir(scratch).filePath(QStringLiteral("last"));
    ASSERT_TRUE(QDir(scratch).mkpath(QStringLiteral("last")));
    // The hooks hold references to this and to the list below, so both are declared ahead of them,
    // and a new value here takes effect at the next dialog without new hooks.
    QString folder_given;
    std::vector<std::pair<std::string, const platform::Form*>> told;
    const qt_host::QtForms hooked(
        &main_window_, QStringLiteral("Tallowmere"),
        {.start_folder = [&] { return folder_given; },
         .chosen = [&](const std::string& chosen, platform::Form* form) { told.emplace_back(chosen, form); }});
    struct FolderCase {
        const char* what;
        QString given;
        QString opened;
    };
    // An empty folder and one that does not exist both fall back to the folder the add-in set,
    // which is the scratch folder here.
    const std::vector<FolderCase> cases{
        {"the host's folder", host_folder, QDir(host_folder).canonicalPath()},
        {"none given", QString(), scratch},
        {"a folder that is gone", QDir(scratch).filePath(QStringLiteral("gone")), scratch},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        folder_given = c.given;
        person_.When<QFileDialog>({}, [&](QFileDialog& dialog) {
            EXPECT_EQ(FolderOf(dialog), c.opened);
            EXPECT_EQ(Child<QLineEdit>(dialog, "fileNameEdit").text(), "QuillZMapZ.dat");
            dialog.reject();
        });
        EXPECT_THROW(SaveDialog()->ShowSave(), platform::ComError);
        EXPECT_TRUE(person_.Done());
    }
    EXPECT_TRUE(told.empty()) << "a cancelled dialog tells nothing";

    // From a form's showing, with a No to the overwrite prompt in between.
    folder_given = QString();
    std::ofstream(session_.PathOf("exists.dat")) << "old";
    forms_test::TestForm form("Busy");
    // The save dialog is opened from within the form's button click, so the form is the one being
    // shown when the choice is told.
    form.action = [] { SaveDialog()->ShowSave(); };
    // Set up in the order the windows need them. The click on cmdAction does not return until the
    // save dialog is done, so the file dialogs and the prompt are answered inside it; after that
    // the second reaction to the form hides it, which lets ShowModal return.
    person_.When<QDialog>({.name = "TestForm"}, [](QDialog& window) { Click(Child(window, "cmdAction")); });
    person_.When<QFileDialog>({}, [](QFileDialog& dialog) { Choose(dialog, "exists.dat"); });
    person_.When<QMessageBox>({}, [](QMessageBox& prompt) { Click(*prompt.button(QMessageBox::No)); });
    person_.When<QFileDialog>({}, [](QFileDialog& dialog) { Choose(dialog, "fresh.dat"); });
    person_.When<QDialog>({.name = "TestForm"}, [](QDialog& window) { Click(Child(window, "cmdHide")); });
    form.ShowModal();
    EXPECT_TRUE(person_.Done());
    // The hook is called when a file is chosen, ahead of the overwrite question, so exists.dat is
    // in the list although the answer was No.
    const std::vector<std::pair<std::string, const platform::Form*>> expected{{session_.PathOf("exists.dat"), &form},
                                                                              {session_.PathOf("fresh.dat"), &form}};
    EXPECT_EQ(told, expected);
}

}  // namespace
}  // namespace qt_test
