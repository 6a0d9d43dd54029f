#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/common_dialog.h"
#include "platform/forms/control.h"
#include "platform/forms/msg_box.h"

namespace platform {

class Form;

// What a form tells a backend has changed.
enum class FormProperty : std::uint8_t { Caption, ClientWidth, ClientHeight, ActiveControl };

// A backend that draws real windows converts the model's twips at this rate.
inline constexpr std::int32_t kTwipsPerPixel = 15;

// Everything a person sees goes through the backend the host installs. The runtime keeps the
// model (forms, controls, their states); the backend presents it and reports what the person
// does by acting on the model (setting texts, choosing options, clicking, unloading through the
// close box). Calls nest: a modal showing may show message boxes, dialogs and other forms.
class FormsBackend {
public:
    virtual ~FormsBackend() = default;

    // Presents `form`, which the runtime has just made shown, and returns only once it is hidden
    // or unloaded, which the runtime announces through ShowingEnded.
    virtual void ShowModal(Form& form) = 0;

    // Notifications for a backend that mirrors the model; by default nothing is mirrored.
    // The form's controls exist, with their design-time values; Form_Load has not run yet.
    virtual void FormLoaded(Form& /*form*/) {}
    // The showing of `form` ended: it was hidden or is being unloaded.
    virtual void ShowingEnded(Form& /*form*/) {}
    // The form's controls are about to be destroyed.
    virtual void FormUnloading(Form& /*form*/) {}
    virtual void FormChanged(Form& /*form*/, FormProperty /*property*/) {}
    virtual void ControlChanged(Control& /*control*/, ControlProperty /*property*/) {}

    // Shows a modal message box; the answer is one of the request's buttons.
    virtual MsgBoxResult ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Runs the modal save-file dialog once: the path the person chose, or none for Cancel.
    virtual std::optional<std::string> ShowSaveDialog(const SaveDialogSettings& settings) = 0;
    // Asks whether an existing file at `path` (as chosen) may be replaced.
    virtual bool ConfirmOverwrite(const std::string& path) = 0;
};

// Installs the process's forms backend (nullptr removes it) and returns the one it replaces.
FormsBackend* SetFormsBackend(FormsBackend* backend) noexcept;
// The installed backend; without one, a backend that mirrors nothing and raises an error that
// says so for anything a person would have to see.
FormsBackend& CurrentFormsBackend() noexcept;

}  // namespace platform
