/*
 * Answers each modal form, message box, save dialog and overwrite prompt by taking the next entry
 * from the scripted user, and records what was shown with the answer given. Construction installs
 * the object as the forms backend and keeps the former one for the destructor, so overlapping
 * instances have to be destroyed in reverse order of construction. Showings can nest, and the
 * stack in `showings_` tells which one is on top.
 */
#include "hosts/headless/forms/headless_forms.h"

namespace headless {
namespace {

// Keeps a showing on the stack of running showings while its script runs, however it ends.
class RunningShowing {
public:
    RunningShowing(std::vector<const ShownForm*>& showings, const ShownForm& showing) : showings_(showings) {
        showings_.push_back(&showing);
    }
    // Removing the last entry is enough because nested showings end in reverse order, so the last
    // entry is the one this object pushed.
    ~RunningShowing() { showings_.pop_back(); }
    RunningShowing(const RunningShowing&) = delete;
    RunningShowing& operator=(const RunningShowing&) = delete;

private:
    std::vector<const ShownForm*>& showings_;
};

}  // namespace

HeadlessForms::HeadlessForms() : replaced_(platform::SetFormsBackend(this)) {}

HeadlessForms::~HeadlessForms() { platform::SetFormsBackend(replaced_); }

void HeadlessForms::ShowModal(platform::Form& form) {
    // The snapshot is taken before the script can change anything, so the record holds the form as
    // it first appeared. `record` still names this entry after nested showings have added their
    // own.
    const std::size_t record = recorder_.Record(ShowingRecord{form.Caption(), TakeSnapshot(form), false});
    ShownForm shown(form, *this);
    {
        const RunningShowing running(showings_, shown);
        // The script leaves the queue before it runs, so a form opened from within it takes the
        // next script.
        if (std::optional<ScriptedUser::Script> script = user_.TakeScript()) (*script)(shown);
    }
    if (form.IsShown()) {
        recorder_.MarkUnscripted(record);
        form.Unload();
    }
}

platform::MsgBoxResult HeadlessForms::ShowMessageBox(const platform::MessageBoxRequest& request) {
    const platform::MsgBoxResult answer = user_.TakeMessageBoxAnswer(request);
    recorder_.Record(MessageBoxRecord{request.text, request.title, request.style, answer});
    return answer;
}

std::optional<std::string> HeadlessForms::ShowSaveDialog(const platform::SaveDialogSettings& settings) {
    std::optional<std::string> chosen = user_.TakeSaveDialogAnswer();
    recorder_.Record(SaveDialogRecord{settings, chosen});
    return chosen;
}

bool HeadlessForms::ConfirmOverwrite(const std::string& path) {
    const bool replace = user_.TakeOverwriteAnswer();
    recorder_.Record(OverwritePromptRecord{path, replace});
    return replace;
}

}  // namespace headless
