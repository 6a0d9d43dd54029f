#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/staged_output.h"
#include "platform/forms/forms_backend.h"
#include "platform/framework/progress_backend.h"

namespace host {

// The file a person chooses in the save-file dialog, written aside as the scripted export writes
// its OUTPUT, for a host where a person runs the exports (QGIS's button): the add-in is handed a
// new file beside the chosen one, which takes the chosen file's place only when the export ran to
// its end without an error box. A Cancel in the progress dialog, an error box, or the host going
// before the export ended removes the new file, and an existing file stays exactly as it was.
//
// Installed above the host's own forms and progress backends (those current when it is made),
// for exactly its own lifetime; everything a person sees is theirs and names the chosen file:
// the save-file dialog, then the overwrite question about the chosen file (a No shows the dialog
// again), then, when the chosen file cannot be written aside (a folder, no room for a new file
// beside it), a box that says why and the dialog again. The add-in's own question about the
// new file is answered Yes unseen. The export's end is the progress dialog's Hide that follows
// its last step, after the file is closed; an export whose progress dialog goes without a Hide
// (it failed) or after its Cancel keeps nothing.
class AsideSaves final : public platform::FormsBackend, public platform::ProgressBackend {
public:
    // `files_read` gives the files the selected layer is read from, for a chosen file that is
    // one of them to be refused as the export's own input; none: not checked. `placed` is told
    // each file put in place.
    explicit AsideSaves(std::function<std::vector<std::string>()> files_read = {},
                        std::function<void(const std::string& path)> placed = {});
    ~AsideSaves() override;
    AsideSaves(const AsideSaves&) = delete;
    AsideSaves& operator=(const AsideSaves&) = delete;

    void ShowModal(platform::Form& form) override { forms_->ShowModal(form); }
    void FormLoaded(platform::Form& form) override { forms_->FormLoaded(form); }
    void ShowingEnded(platform::Form& form) override { forms_->ShowingEnded(form); }
    void FormUnloading(platform::Form& form) override { forms_->FormUnloading(form); }
    void FormChanged(platform::Form& form, platform::FormProperty property) override {
        forms_->FormChanged(form, property);
    }
    void ControlChanged(platform::Control& control, platform::ControlProperty property) override {
        forms_->ControlChanged(control, property);
    }
    platform::MsgBoxResult ShowMessageBox(const platform::MessageBoxRequest& request) override;
    std::optional<std::string> ShowSaveDialog(const platform::SaveDialogSettings& settings) override;
    bool ConfirmOverwrite(const std::string& path) override;

    std::unique_ptr<platform::ProgressView> Open(platform::ITrackCancel* tracker, std::int32_t window) override;

private:
    class View;
    // Puts the pending file in place, or says in a box why it could not.
    void Commit();

    std::function<std::vector<std::string>()> files_read_;
    std::function<void(const std::string&)> placed_;
    AsideFileWatch watch_;
    platform::FormsBackend* forms_;
    platform::ProgressBackend* progress_;
    std::unique_ptr<StagedOutput> pending_;
    std::string pending_path_;  // the new file the add-in writes
    std::string chosen_;        // the file it takes the place of
};

}  // namespace host
