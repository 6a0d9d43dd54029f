/*
 * Keeps the state of progress dialogs and the cancel flag that a long run polls, and leaves the
 * presentation to a backend the host installs. Each dialog member calls HostCall, updates the
 * state, then passes the whole state and the kind of change to the view. The view receives the
 * same tracker as the dialog, so a cancel made there shows up in the run's next Continue. A
 * backend must be installed before a dialog is created, because the view is opened once, during
 * construction.
 */
#include "platform/framework/progress_dialog.h"

#include <algorithm>
#include <memory>

#include "platform/com/com_object.h"
#include "platform/com/host_call.h"
#include "platform/framework/progress_backend.h"

namespace platform {
namespace {

// Not owned: nothing here deletes the backend, whether it is replaced or removed.
ProgressBackend* g_backend = nullptr;

class CancelTracker final : public ComObject<ITrackCancel> {
public:
    bool Continue() override {
        HostCall("ITrackCancel.Continue");
        // Read after HostCall returns, so a Cancel arriving during that call already counts.
        return !cancelled_;
    }
    // The flag stays set until Reset, so a tracker reused for a second run needs a Reset first.
    void Cancel() override { cancelled_ = true; }
    void Reset() override { cancelled_ = false; }

private:
    bool cancelled_ = false;
};

class ProgressDialog final : public ComObject<IStepProgressor, IProgressDialog2> {
public:
    ProgressDialog(ITrackCancel* tracker, std::int32_t window) : tracker_(tracker) {
        // With no backend the view stays null and the dialog only keeps its state; installing one
        // later does not give this dialog a view.
        if (ProgressBackend* backend = CurrentProgressBackend()) view_ = backend->Open(tracker, window);
    }

    void PutMessage(const std::string& message) override {
        HostCall("IProgressor.Message");
        state_.message = message;
        Changed(ProgressChange::Message);
    }
    void Show() override {
        HostCall("IProgressor.Show");
        state_.shown = true;
        Changed(ProgressChange::Show);
    }
    void Step() override {
        HostCall("IProgressor.Step");
        // Position 95 with step 10 and maximum 100 stops at 100, and a negative step stops at the
        // minimum. The inner max covers a minimum set above the maximum, such as 200 over 100:
        // std::clamp needs ordered bounds, so the range shrinks to 200 alone.
        state_.position = std::clamp(state_.position + state_.step_value, state_.min_range,
                                     std::max(state_.min_range, state_.max_range));
        Changed(ProgressChange::Step);
    }
    void Hide() override {
        HostCall("IProgressor.Hide");
        state_.shown = false;
        Changed(ProgressChange::Hide);
    }
    void PutMinRange(std::int32_t value) override {
        HostCall("IStepProgressor.MinRange");
        state_.min_range = value;
        // Moves the bar to the new start, dropping any progress made so far.
        state_.position = value;
        Changed(ProgressChange::MinRange);
    }
    void PutMaxRange(std::int32_t value) override {
        HostCall("IStepProgressor.MaxRange");
        state_.max_range = value;
        state_.position = state_.min_range;  // a new range starts the bar afresh
        Changed(ProgressChange::MaxRange);
    }
    void PutStepValue(std::int32_t value) override {
        HostCall("IStepProgressor.StepValue");
        state_.step_value = value;
        Changed(ProgressChange::StepValue);
    }
    void PutCancelEnabled(bool enabled) override {
        HostCall("IProgressDialog2.CancelEnabled");
        state_.cancel_enabled = enabled;
        Changed(ProgressChange::CancelEnabled);
    }
    void PutTitle(const std::string& title) override {
        HostCall("IProgressDialog2.Title");
        state_.title = title;
        Changed(ProgressChange::Title);
    }
    void PutDescription(const std::string& description) override {
        HostCall("IProgressDialog2.Description");
        state_.description = description;
        Changed(ProgressChange::Description);
    }
    void PutAnimation(std::int32_t animation) override {
        HostCall("IProgressDialog2.Animation");
        state_.animation = animation;
        Changed(ProgressChange::Animation);
    }

private:
    void Changed(ProgressChange change) {
        if (view_) view_->Changed(state_, change);
    }

    ComPtr<ITrackCancel> tracker_;  // the dialog's Cancel button reaches it for as long as it lives
    ProgressState state_;
    // Declared after the tracker and so destroyed before it: the view can still use the tracker
    // while it is being torn down.
    std::unique_ptr<ProgressView> view_;
};

class ProgressDialogFactory final : public ComObject<IProgressDialogFactory> {
public:
    ComPtr<IStepProgressor> Create(ITrackCancel* tracker, std::int32_t window) override {
        HostCall("IProgressDialogFactory.Create");
        return MakeObject<ProgressDialog>(tracker, window);
    }
};

}  // namespace

void SetProgressBackend(ProgressBackend* backend) noexcept { g_backend = backend; }
ProgressBackend* CurrentProgressBackend() noexcept { return g_backend; }

ComPtr<ITrackCancel> NewCancelTracker() { return MakeObject<CancelTracker>(); }
ComPtr<IProgressDialogFactory> NewProgressDialogFactory() { return MakeObject<ProgressDialogFactory>(); }

}  // namespace platform
