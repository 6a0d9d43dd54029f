#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/cli/terminal/console.h"
#include "platform/forms/forms_backend.h"

namespace cli {

// The answer to the save-file dialog: the path to write, or, when `refusal` is not empty, Cancel
// for the reason it gives.
struct SaveAnswer {
    std::string path;
    std::string refusal;
};

// How the person at the export dialog answers it, as the command line says.
struct DialogAnswers {
    std::string format;                                // typed into the format combo box
    std::optional<std::array<std::string, 4>> subset;  // XMin, XMax, YMin, YMax, typed as given
    std::function<SaveAnswer()> choose_output;         // asked when the save-file dialog shows
};

// What happened while the dialog was shown, for the exit status.
struct DialogOutcome {
    bool dialog_shown = false;
    bool convert_pressed = false;
    bool output_chosen = false;
    std::string refusal;                // why the save-file dialog was cancelled, if it was
    std::size_t error_boxes = 0;        // message boxes other than warnings
    std::string last_error_box;         // the text of the last of them
    std::vector<std::string> problems;  // what the person could not do, in order
};

// The command's forms backend, installed for as long as it lives. It answers the export dialog
// as a person would: chooses "Whole Grid" or "Subset", types the format into the combo box and
// the subset edges into the four extent boxes, presses Convert, and once the export has returned
// presses Cancel. It answers the first save-file dialog as `choose_output` says (and cancels any
// later one), agrees to replace the file it chose, and prints every message box on the console,
// warnings included; once it has refused the save-file dialog, the boxes that follow from it are
// counted but not printed. Any other form shown is closed at once.
class TerminalForms final : public platform::FormsBackend {
public:
    TerminalForms(DialogAnswers answers, Console& console);
    ~TerminalForms() override;
    TerminalForms(const TerminalForms&) = delete;
    TerminalForms& operator=(const TerminalForms&) = delete;

    const DialogOutcome& Outcome() const noexcept { return outcome_; }

    void ShowModal(platform::Form& form) override;
    platform::MsgBoxResult ShowMessageBox(const platform::MessageBoxRequest& request) override;
    std::optional<std::string> ShowSaveDialog(const platform::SaveDialogSettings& settings) override;
    bool ConfirmOverwrite(const std::string& path) override;

private:
    void AnswerExportDialog(platform::Form& form);

    DialogAnswers answers_;
    Console& console_;
    DialogOutcome outcome_;
    std::string chosen_path_;
    std::size_t save_dialogs_ = 0;
    platform::FormsBackend* replaced_;
};

// Whether a message box of the add-in only warns: the export goes on after it.
bool IsWarningText(const std::string& text);

}  // namespace cli
