#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/forms/forms_recorder.h"
#include "hosts/headless/forms/scripted_user.h"
#include "hosts/headless/forms/shown_form.h"
#include "platform/forms/forms_backend.h"

namespace headless {

// The headless forms backend: a scripted user answers every modal showing, message box,
// save-file dialog and overwrite prompt, and a recorder keeps all that was shown. It is the
// process's backend from construction to destruction, when the one it replaced comes back.
//
// A showing runs the next script with the shown form. When no script is left, or the script
// ends with the form still shown, the user presses the close box and the showing is recorded
// as unscripted, so that no showing waits for ever.
class HeadlessForms final : public platform::FormsBackend {
public:
    HeadlessForms();
    ~HeadlessForms() override;
    HeadlessForms(const HeadlessForms&) = delete;
    HeadlessForms& operator=(const HeadlessForms&) = delete;

    ScriptedUser& User() noexcept { return user_; }
    const FormsRecorder& Recorder() const noexcept { return recorder_; }
    void ClearRecords() noexcept { recorder_.Clear(); }

    void ShowModal(platform::Form& form) override;
    platform::MsgBoxResult ShowMessageBox(const platform::MessageBoxRequest& request) override;
    std::optional<std::string> ShowSaveDialog(const platform::SaveDialogSettings& settings) override;
    bool ConfirmOverwrite(const std::string& path) override;

private:
    friend class ShownForm;
    bool IsInnermost(const ShownForm& showing) const noexcept {
        return !showings_.empty() && showings_.back() == &showing;
    }

    ScriptedUser user_;
    FormsRecorder recorder_;
    std::vector<const ShownForm*> showings_;  // the showings running, innermost last
    platform::FormsBackend* replaced_;
};

}  // namespace headless
