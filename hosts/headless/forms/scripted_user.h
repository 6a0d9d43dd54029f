#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/forms/msg_box.h"

namespace headless {

class ShownForm;

// What the person in front of the headless host will do, queued in order: a script for each
// modal showing of a form, and an answer for each message box, save-file dialog and overwrite
// prompt. Whatever is not scripted gets an answer that ends it: the showing is closed with the
// close box, a message box gets its first button (OK, or Yes), the save-file dialog is
// cancelled and the overwrite prompt answered No.
class ScriptedUser {
public:
    // Acts on the shown form like a person; see ShownForm.
    using Script = std::function<void(ShownForm&)>;

    void WhenShown(Script script) { scripts_.push_back(std::move(script)); }
    void AnswerMessageBox(platform::MsgBoxResult answer) { message_box_answers_.push_back(answer); }
    void ChooseFile(std::string path) { save_dialog_answers_.emplace_back(std::move(path)); }
    void CancelSaveDialog() { save_dialog_answers_.emplace_back(std::nullopt); }
    void AnswerOverwrite(bool replace) { overwrite_answers_.push_back(replace); }

    // Scripts and answers queued but not used yet.
    std::size_t UnusedAnswers() const noexcept;

    // Taken by the backend, one per thing shown.
    std::optional<Script> TakeScript();
    platform::MsgBoxResult TakeMessageBoxAnswer(const platform::MessageBoxRequest& request);
    std::optional<std::string> TakeSaveDialogAnswer();
    bool TakeOverwriteAnswer();

private:
    std::deque<Script> scripts_;
    std::deque<platform::MsgBoxResult> message_box_answers_;
    std::deque<std::optional<std::string>> save_dialog_answers_;
    std::deque<bool> overwrite_answers_;
};

}  // namespace headless
