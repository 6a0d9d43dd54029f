/*
 * Keeps the settings of a save-file dialog and leaves showing it to the current forms backend. The
 * property methods read and write one settings struct, which ShowSave hands over as it stands, so
 * filter, title and flags must be put before that call. A chosen path is written back into the
 * same struct, where FileName reads it and the next ShowSave passes it on again.
 */
#include "platform/forms/common_dialog.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/host_call.h"
#include "platform/forms/forms_backend.h"
#include "platform/runtime/host_path.h"

namespace platform {
namespace {

// Whether a chosen path names an existing file of this system. A path that names no place here
// (another drive letter) names no file either; creating it fails later, where it is opened.
bool HostFileExists(const std::string& path) {
    try {
        // With an error_code a failed lookup returns false; the throwing overload would raise
        // filesystem_error, which the catch for ComError lets through.
        std::error_code error;
        return std::filesystem::exists(ResolveHostPath(path), error);
    } catch (const ComError&) {
        return false;
    }
}

class CommonDialogObject final : public ComObject<ICommonDialog> {
public:
    std::string Filter() override {
        HostCall("CommonDialog.Filter");
        return settings_.filter;
    }
    void PutFilter(const std::string& value) override {
        HostCall("CommonDialog.PutFilter");
        settings_.filter = value;
    }
    std::string DialogTitle() override {
        HostCall("CommonDialog.DialogTitle");
        return settings_.dialog_title;
    }
    void PutDialogTitle(const std::string& value) override {
        HostCall("CommonDialog.PutDialogTitle");
        settings_.dialog_title = value;
    }
    std::string FileName() override {
        HostCall("CommonDialog.FileName");
        return settings_.file_name;
    }
    void PutFileName(const std::string& value) override {
        HostCall("CommonDialog.PutFileName");
        settings_.file_name = value;
    }
    std::string InitDir() override {
        HostCall("CommonDialog.InitDir");
        return settings_.init_dir;
    }
    void PutInitDir(const std::string& value) override {
        HostCall("CommonDialog.PutInitDir");
        settings_.init_dir = value;
    }
    bool CancelError() override {
        HostCall("CommonDialog.CancelError");
        return settings_.cancel_error;
    }
    void PutCancelError(bool value) override {
        HostCall("CommonDialog.PutCancelError");
        settings_.cancel_error = value;
    }
    std::int32_t Flags() override {
        HostCall("CommonDialog.Flags");
        return settings_.flags;
    }
    void PutFlags(std::int32_t value) override {
        HostCall("CommonDialog.PutFlags");
        settings_.flags = value;
    }

    void ShowSave() override {
        HostCall("CommonDialog.ShowSave");
        FormsBackend& backend = CurrentFormsBackend();
        // Tests one bit, so other flags do not matter: 6 (2 + 4) asks, 4 alone does not. It is
        // read once and holds for every round of the loop.
        const bool ask_before_replacing = (settings_.flags & kCdlOverwritePrompt) != 0;
        for (;;) {
            const std::optional<std::string> chosen = backend.ShowSaveDialog(settings_);
            if (!chosen) {
                // Without CancelError a cancelled call returns normally, and the caller sees only
                // that FileName has not changed.
                if (settings_.cancel_error) throw ComError(kCancelSelected);
                return;
            }
            // The order keeps the disk lookup for when the prompt is wanted, and the question for
            // files that exist. After a No, settings_ is still untouched, so the dialog opens
            // again with the earlier suggestion, not the refused path.
            if (ask_before_replacing && HostFileExists(*chosen) && !backend.ConfirmOverwrite(*chosen)) continue;
            settings_.file_name = *chosen;
            return;
        }
    }

private:
    SaveDialogSettings settings_;
};

}  // namespace

ComPtr<ICommonDialog> NewCommonDialog() { return MakeObject<CommonDialogObject>(); }

CommonDialog::CommonDialog(const ControlSite& site) : Control(site, kKind), object_(NewCommonDialog()) {}

}  // namespace platform
