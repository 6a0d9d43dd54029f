/*
 * Drives the save dialog of a test form with scripted answers in place of a person and checks the
 * file name it ends with, the errors it raises and what was recorded. A test applies the settings,
 * queues the answers in the order the dialog will ask for them, and only then calls ShowSave,
 * which uses them up before it returns. The recorder keeps one record per dialog shown and one per
 * overwrite prompt. Real files in the temporary directory decide whether a chosen path counts as
 * existing.
 */
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/faults/fault_injector.h"
#include "hosts/headless/forms/headless_forms.h"
#include "platform/com/com_error.h"
#include "platform/forms/common_dialog.h"
#include "platform/runtime/host_path.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/raised_error.h"

namespace {

using platform::SaveDialogSettings;

// A file in the temporary directory, named as the add-in names it ("C:\Temp\..."); an existing
// one is created and removed again.
class TempPath {
public:
    // The process id keeps test processes that run at the same time from touching each other's
    // files. The file is removed first, so a leftover cannot make a "new" path exist; removing a
    // missing file is no error. The temporary stream closes at the end of its statement, so the
    // file is complete when the constructor returns.
    TempPath(const std::string& stem, bool create)
        : name_("C:\\Temp\\forms-" + stem + "-" + std::to_string(::getpid()) + ".dat"),
          host_path_(platform::ResolveHostPath(name_)) {
        std::filesystem::remove(host_path_);
        if (create) std::ofstream(host_path_) << "old contents";
    }
    ~TempPath() { std::filesystem::remove(host_path_); }
    // A copy's destructor would remove the file while the original still needs it.
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;

    const std::string& Name() const { return name_; }

private:
    // Must stay declared before host_path_: members are initialised in declaration order, and
    // host_path_ is computed from name_.
    std::string name_;
    std::string host_path_;
};

class CommonDialogTest : public ::testing::Test {
protected:
    // The settings an export gives the dialog before showing it.
    static SaveDialogSettings ExportSettings(std::int32_t flags) {
        // Filled by position, so the values must keep the order of the fields in
        // SaveDialogSettings. The cancel error is switched on here; a test that wants a silent
        // cancel has to clear it.
        return {"DATA file (*.dat) | *.dat", "Enter Export File Name", "QuillZMapZ.dat", "C:\\Temp\\", true, flags};
    }

    void Apply(const SaveDialogSettings& settings) {
        // Reaching the control loads the form if it is not loaded yet. The order of the calls
        // below matters to EveryMemberIsAHostCallThatCanFail, which expects exactly this sequence.
        platform::CommonDialog& dialog = *form_.dlgSave;
        dialog.PutFilter(settings.filter);
        dialog.PutDialogTitle(settings.dialog_title);
        dialog.PutFileName(settings.file_name);
        dialog.PutInitDir(settings.init_dir);
        dialog.PutCancelError(settings.cancel_error);
        dialog.PutFlags(settings.flags);
    }

    headless::ScriptedUser& User() { return forms_.User(); }
    const std::vector<headless::SaveDialogRecord>& SaveDialogs() const { return forms_.Recorder().SaveDialogs(); }
    const std::vector<headless::OverwritePromptRecord>& Prompts() const { return forms_.Recorder().OverwritePrompts(); }

    // Declared before form_, so it is constructed first and destroyed last, and the form never
    // outlives the backend that shows its dialogs.
    headless::HeadlessForms forms_;
    forms_test::TestForm form_;
};

TEST_F(CommonDialogTest, ShowSaveRecordsTheSettingsAsTheyStoodAndTakesTheChosenPath) {
    const TempPath chosen("chosen", false);
    Apply(ExportSettings(6));
    User().ChooseFile(chosen.Name());

    form_.dlgSave->ShowSave();

    // An ASSERT, because the next lines index the first record and must not run on an empty list.
    ASSERT_EQ(SaveDialogs().size(), 1u);
    EXPECT_EQ(SaveDialogs()[0].settings, ExportSettings(6));
    EXPECT_EQ(SaveDialogs()[0].chosen, chosen.Name());
    EXPECT_EQ(form_.dlgSave->FileName(), chosen.Name());
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(CommonDialogTest, CancelLeavesTheFileNameAndRaises32755OnlyWithCancelError) {
    // Both passes use the same form; Apply puts the suggested name back each time. RaisedError
    // gives an empty optional when nothing is thrown, so has_value() must equal the setting.
    for (const bool cancel_error : {false, true}) {
        SCOPED_TRACE(cancel_error ? "CancelError set" : "CancelError not set");
        SaveDialogSettings settings = ExportSettings(6);
        settings.cancel_error = cancel_error;
        Apply(settings);
        User().CancelSaveDialog();
        const std::optional<platform::ComError> raised = support::RaisedError([&] { form_.dlgSave->ShowSave(); });
        EXPECT_EQ(raised.has_value(), cancel_error);
        if (raised) {
            EXPECT_EQ(raised->Number(), 32755);
            EXPECT_EQ(raised->Description(), "Cancel was selected.");
        }
        EXPECT_EQ(form_.dlgSave->FileName(), "QuillZMapZ.dat");
    }
}

TEST_F(CommonDialogTest, AnExistingFileAnsweredNoReturnsToTheDialog) {
    const TempPath existing("existing", true);
    const TempPath other("other", false);
    Apply(ExportSettings(6));
    // The answers are consumed in this order: the existing file, No to replacing it, then another
    // file when the dialog comes back. That makes two dialog records but one prompt, since the
    // second file does not exist.
    User().ChooseFile(existing.Name());
    User().AnswerOverwrite(false);
    User().ChooseFile(other.Name());

    form_.dlgSave->ShowSave();

    EXPECT_EQ(form_.dlgSave->FileName(), other.Name());
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].path, existing.Name());
    EXPECT_FALSE(Prompts()[0].replace);
    ASSERT_EQ(SaveDialogs().size(), 2u);
    // The second dialog opens with the original settings: the refused path has not replaced the
    // suggested file name.
    EXPECT_EQ(SaveDialogs()[1].settings, ExportSettings(6));
    EXPECT_EQ(User().UnusedAnswers(), 0u);
}

TEST_F(CommonDialogTest, AnExistingFileAnsweredNoAndThenCancelledRaisesTheCancelError) {
    const TempPath existing("existing", true);
    Apply(ExportSettings(6));
    User().ChooseFile(existing.Name());
    User().AnswerOverwrite(false);
    User().CancelSaveDialog();

    EXPECT_THROW(form_.dlgSave->ShowSave(), platform::ComError);
    // The path refused at the prompt was never stored, so the cancel leaves the suggested name.
    EXPECT_EQ(form_.dlgSave->FileName(), "QuillZMapZ.dat");
}

TEST_F(CommonDialogTest, AnExistingFileAnsweredYesIsTaken) {
    const TempPath existing("existing", true);
    Apply(ExportSettings(6));
    User().ChooseFile(existing.Name());
    User().AnswerOverwrite(true);

    form_.dlgSave->ShowSave();

    EXPECT_EQ(form_.dlgSave->FileName(), existing.Name());
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(SaveDialogs().size(), 1u);
}

TEST_F(CommonDialogTest, NothingIsAskedForANewFileOrWithoutTheOverwriteFlag) {
    const TempPath existing("existing", true);
    const TempPath missing("missing", false);
    // Flags 6 and 2 contain the bit 2 that makes the dialog ask before replacing a file; 4 and 0
    // lack it. The first two rows have the bit but no file, the last two a file but no bit, so no
    // row may prompt. Pointers are used because TempPath cannot be copied.
    const std::vector<std::pair<const TempPath*, std::int32_t>> cases = {
        {&missing, 6}, {&missing, 2}, {&existing, 4}, {&existing, 0}};
    for (const auto& [path, flags] : cases) {
        SCOPED_TRACE(path->Name() + " with flags " + std::to_string(flags));
        forms_.ClearRecords();
        Apply(ExportSettings(flags));
        User().ChooseFile(path->Name());
        form_.dlgSave->ShowSave();
        EXPECT_EQ(form_.dlgSave->FileName(), path->Name());
        EXPECT_TRUE(Prompts().empty());
    }
}

TEST_F(CommonDialogTest, APathThisSystemCannotPlaceIsTakenAsANewFile) {
    // Flags 6 would prompt for an existing file, so the missing prompt shows that the path counted
    // as new.
    Apply(ExportSettings(6));
    User().ChooseFile("D:\\data\\out.dat");
    form_.dlgSave->ShowSave();
    EXPECT_EQ(form_.dlgSave->FileName(), "D:\\data\\out.dat");
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(CommonDialogTest, EveryMemberIsAHostCallThatCanFail) {
    const TempPath chosen("chosen", false);
    // Loaded before the injector exists, so that the load which the first touch of dlgSave would
    // cause cannot add calls to the list checked below.
    form_.Load();
    headless::FaultInjector faults;
    Apply(ExportSettings(6));
    User().ChooseFile(chosen.Name());
    form_.dlgSave->ShowSave();
    EXPECT_EQ(faults.Calls(), (std::vector<std::string>{"CommonDialog.PutFilter", "CommonDialog.PutDialogTitle",
                                                        "CommonDialog.PutFileName", "CommonDialog.PutInitDir",
                                                        "CommonDialog.PutCancelError", "CommonDialog.PutFlags",
                                                        "CommonDialog.ShowSave"}));

    forms_.ClearRecords();
    // The failure strikes the next ShowSave although seven calls came before, so the 1 counts from
    // here. No answer is queued: the call has to fail before any dialog is recorded.
    faults.FailCall(1, platform::E_FAIL, "injected");
    const std::optional<platform::ComError> error = support::RaisedError([&] { form_.dlgSave->ShowSave(); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), platform::E_FAIL);
    EXPECT_EQ(error->Description(), "injected");
    EXPECT_TRUE(SaveDialogs().empty());
}

TEST_F(CommonDialogTest, TheCreatableObjectBehavesAsTheControl) {
    // This dialog belongs to no form, yet it takes its answers from the same scripted user and
    // lands in the same recorder.
    const platform::ComPtr<platform::ICommonDialog> dialog = platform::NewCommonDialog();
    ASSERT_TRUE(dialog.Is<platform::ICommonDialog>());
    dialog->PutFileName("suggested.dat");
    dialog->PutCancelError(true);
    User().CancelSaveDialog();
    EXPECT_THROW(dialog->ShowSave(), platform::ComError);
    EXPECT_EQ(dialog->FileName(), "suggested.dat");
    ASSERT_EQ(SaveDialogs().size(), 1u);
    EXPECT_EQ(SaveDialogs()[0].settings.file_name, "suggested.dat");
}

}  // namespace
