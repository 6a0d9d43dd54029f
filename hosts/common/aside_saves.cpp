/*
 * Makes an export write to a file beside the chosen one, which it replaces only when the export
 * ends well. An AsideSaves installs itself as the forms and progress backend and passes calls on
 * to those it found, which its destructor puts back. ShowSaveDialog leaves the staged file in
 * `pending_`; the View of the progress dialog then commits it or drops it, and an error box drops
 * it too. One file at most is pending at a time.
 */
#include "hosts/common/aside_saves.h"

#include <sys/stat.h>

#include <cstring>

#include "hosts/common/scripted_export.h"
#include "platform/forms/common_dialog.h"
#include "platform/framework/progressor.h"

namespace host {
namespace {

// stat follows symbolic links, so a link that leads nowhere counts as not existing.
bool Exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

platform::MessageBoxRequest Exclamation(const std::string& text) {
    platform::MessageBoxRequest box;
    box.text = text;
    box.style = platform::kMsgBoxExclamation;
    box.icon = platform::MsgBoxIcon::Exclamation;
    return box;
}

}  // namespace

// The host's view of one progress dialog, watched for the end of the export whose file is
// pending.
class AsideSaves::View final : public platform::ProgressView {
public:
    View(AsideSaves& saves, platform::ITrackCancel* tracker, std::unique_ptr<platform::ProgressView> inner)
        : saves_(saves), tracker_(tracker), inner_(std::move(inner)) {}
    // A dialog that goes without a Hide belongs to an export that failed.
    ~View() override {
        if (!hidden_) saves_.pending_.reset();
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void Changed(const platform::ProgressState& state, platform::ProgressChange change) override {
        if (inner_) inner_->Changed(state, change);
        if (change == platform::ProgressChange::Step) stepped_ = true;
        // Only the first Hide decides; a repeated one must not touch a file that has become
        // pending since.
        if (change != platform::ProgressChange::Hide || hidden_) return;
        hidden_ = true;
        // Without a tracker nothing can have been cancelled. A dialog hidden before its first step
        // is treated like a cancelled one, and its file is dropped.
        const bool cancelled = tracker_ != nullptr && !tracker_->Continue();
        if (cancelled || !stepped_) {
            saves_.pending_.reset();
        } else {
            saves_.Commit();
        }
    }

private:
    AsideSaves& saves_;
    platform::ITrackCancel* tracker_;  // the dialog's, which outlives its view
    std::unique_ptr<platform::ProgressView> inner_;
    bool stepped_ = false;
    bool hidden_ = false;
};

AsideSaves::AsideSaves(std::function<std::vector<std::string>()> files_read,
                       std::function<void(const std::string&)> placed)
    : files_read_(std::move(files_read)),
      placed_(std::move(placed)),
      forms_(&platform::CurrentFormsBackend()),
      progress_(platform::CurrentProgressBackend()) {
    // The earlier backends were taken in the initialisers above; taken after these calls, they
    // would be this object, forwarding to itself.
    platform::SetFormsBackend(this);
    platform::SetProgressBackend(this);
}

AsideSaves::~AsideSaves() {
    pending_.reset();
    platform::SetProgressBackend(progress_);
    platform::SetFormsBackend(forms_);
}

platform::MsgBoxResult AsideSaves::ShowMessageBox(const platform::MessageBoxRequest& request) {
    // An error box ends the export whose file is pending: nothing of it is kept.
    if (!IsWarningText(request.text)) pending_.reset();
    return forms_->ShowMessageBox(request);
}

std::optional<std::string> AsideSaves::ShowSaveDialog(const platform::SaveDialogSettings& settings) {
    // A new save dialog starts another export, so a file still pending from an earlier one is
    // dropped.
    pending_.reset();
    const bool ask_before_replacing = (settings.flags & platform::kCdlOverwritePrompt) != 0;
    for (;;) {
        std::optional<std::string> chosen = forms_->ShowSaveDialog(settings);
        if (!chosen) return chosen;
        // Declining to replace the file brings the save dialog back; only cancelling the dialog
        // itself ends the loop without a path.
        if (ask_before_replacing && Exists(*chosen) && !forms_->ConfirmOverwrite(*chosen)) continue;
        try {
            // Overwriting is passed as allowed because the question, where the settings ask for
            // it, has been answered above.
            auto output = std::make_unique<StagedOutput>("", *chosen, true, watch_);
            if (files_read_) output->CheckNotRead(files_read_(), "the selected layer");
            std::string path = output->CreateTemporary();
            if (output->CreationError() != 0) {
                throw ExportRefused("cannot write " + *chosen +
                                    ": the export is written to a new file beside it, "
                                    "which its folder does not allow (" +
                                    std::strerror(output->CreationError()) + ")");
            }
            // The members are set only after every check has passed, so a refusal leaves nothing
            // pending. The caller gets the path of the staged file, while `chosen_` keeps the
            // user's for `placed_`.
            pending_ = std::move(output);
            pending_path_ = std::move(path);
            chosen_ = std::move(*chosen);
            return pending_path_;
        } catch (const ExportRefused& refusal) {
            forms_->ShowMessageBox(Exclamation(refusal.what()));
        }
    }
}

bool AsideSaves::ConfirmOverwrite(const std::string& path) {
    // The staged file exists already, so a question about it would name a path the user never
    // chose.
    if (pending_ && path == pending_path_) return true;
    return forms_->ConfirmOverwrite(path);
}

std::unique_ptr<platform::ProgressView> AsideSaves::Open(platform::ITrackCancel* tracker, std::int32_t window) {
    std::unique_ptr<platform::ProgressView> inner = progress_ != nullptr ? progress_->Open(tracker, window) : nullptr;
    // The view is made even when there is no inner one, because its Hide is what commits the file.
    return std::make_unique<View>(*this, tracker, std::move(inner));
}

void AsideSaves::Commit() {
    if (!pending_) return;
    // Moved out first, so that `pending_` is empty whether the commit succeeds or is refused.
    // `placed_` is told only after the commit has returned.
    const std::unique_ptr<StagedOutput> output = std::move(pending_);
    try {
        output->Commit();
        if (placed_) placed_(chosen_);
    } catch (const ExportRefused& refusal) {
        forms_->ShowMessageBox(Exclamation(refusal.what()));
    }
}

}  // namespace host
