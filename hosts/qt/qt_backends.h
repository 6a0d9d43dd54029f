#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

class QWidget;

namespace platform {
class Form;
}  // namespace platform

// The Qt backends of the forms runtime and of the progress dialog: what a Qt host installs so
// that a person sees and uses the add-in's windows as real widgets. Both live on the GUI thread,
// are made after the QApplication and go before it, and are installed for exactly their own
// lifetime: each puts back the backend it replaced, so two of a kind nest like scopes.
namespace qt_host {

namespace internal {
class FormsMirror;
class ProgressWindows;
}  // namespace internal

// Shows the forms runtime with Qt Widgets.
//
// - A loaded form is a QDialog named by the form's class (`frmTallowmere`), parented to `owner`
//   (the host's main window; none makes top-level windows), captioned and sized as the form,
//   not resizable. Each control with a visible area is a widget named by the control (an array
//   element as `optExportType(1)`): a frame a QGroupBox, a combo box an editable QComboBox
//   without completion or insertion, an option button a QRadioButton (exclusive within its
//   frame), a text box a QLineEdit, a command button a QPushButton, a label a QLabel. Geometry
//   is the model's twips at platform::kTwipsPerPixel, relative to the container; frames lie
//   beneath the controls that overlap them; the tab order is the TabIndex order. The font is the
//   application's family at the form's 8 points at 96 dpi (11 pixels), or the largest smaller
//   size down to 8 pixels at which every caption fits the room its control's style gives it
//   (beside a radio indicator, within a button's frame, a label's margins, a frame's title
//   offsets), with the owner's style sheet, if any, in effect; every widget of the form has it.
//   A font the owner's style sheet gives every widget (QGIS's font size setting) does not reach
//   the form: its font is the window's own style sheet.
// - Both ways: what the person does (typing, choosing an option or a list item, pressing a
//   button, moving the focus) acts on the model, and every change of the model is shown.
// - A modal showing runs a nested event loop of its own until the runtime ends the showing (the
//   form hidden or unloaded), so showings nest. The first focus is the model's. No button is the
//   default: Enter and Escape do nothing by themselves. The close box unloads the form.
// - Message boxes carry the icon of their style and `application_name` as their title when the
//   request gives none (empty: the application's display name); CR, LF and CR LF each break a
//   line. The save-file dialog is Qt's own (never the native one) with the request's filter,
//   title, file name and folder (or the host's folder, see SaveDialogHooks); the overwrite prompt is a Yes/No box whose
//   No returns to the dialog where the person left it. All are application-modal, above the active modal window.
// - A handler that fails while a person acted is reported in a box instead of unwinding
//   through Qt's event loop.
// - An application that quits while showings run ends each of them: its nested loops return,
//   and the runtime ends the showings.
//
// Destroying it deletes every window it made; the forms stay loaded in the model, and a later
// backend builds their windows again when they are shown. It must not be destroyed while one of
// its showings runs.
// What a host adds to the save-file dialog of QtForms; each part may be left empty.
struct SaveDialogHooks {
    // The folder the dialog opens in instead of the one the add-in asks for; an empty text, or a
    // folder that does not exist, leaves the add-in's.
    std::function<QString()> start_folder;
    // Told the file the person chose (as the add-in will be handed it), with the form whose
    // showing the dialog came from (the innermost shown one; none when no form is shown). The
    // overwrite prompt may still follow: a No to it opens the dialog again, and the next choice
    // is told too. It must not throw.
    std::function<void(const std::string& chosen, platform::Form* form)> chosen;
};

class QtForms {
public:
    explicit QtForms(QWidget* owner, QString application_name = {}, SaveDialogHooks save_dialog = {});
    ~QtForms();
    QtForms(const QtForms&) = delete;
    QtForms& operator=(const QtForms&) = delete;

private:
    std::unique_ptr<internal::FormsMirror> mirror_;
};

// Maps the 32-bit window handle the add-in passes (the application's hWnd) to a widget; nullptr
// when it knows no such window.
using WindowLookup = std::function<QWidget*(std::int32_t window)>;

// Shows progress dialogs with Qt Widgets: a dialog with the title, the description, the
// message, a bar over the range at the position the steps reached, and Cancel (also the close
// box and Escape), which tells the dialog's tracker and is then disabled. The dialog is
// parented to the widget `window_of` gives for the dialog's window handle, or else to the active
// modal widget, and is window-modal: while it is shown, the windows under it take no input.
// While shown it processes the application's events when the add-in updates it (at most every
// few hundredths of a second, and always when it is shown), so that it paints and its Cancel
// can be pressed although the add-in runs on the GUI thread.
//
// A dialog told the job's total of steps (ExpectSteps) has one bar for the whole job, whatever
// range each block of the job sets: the steps it has taken against the total, never going back,
// full once it is hidden at the end of a job that was not cancelled (see host::WholeJobProgress).
// Any other dialog's bar shows the range and position the add-in sets.
class QtProgress {
public:
    explicit QtProgress(WindowLookup window_of);
    ~QtProgress();
    QtProgress(const QtProgress&) = delete;
    QtProgress& operator=(const QtProgress&) = delete;

    // The number of steps the next dialog opened will take in all; that dialog alone is told it.
    void ExpectSteps(std::int64_t total) noexcept;

private:
    std::unique_ptr<internal::ProgressWindows> windows_;
};

}  // namespace qt_host
