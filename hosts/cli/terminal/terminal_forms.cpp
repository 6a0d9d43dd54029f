/*
 * Plays a scripted person against the export dialog. The constructor installs the object as the
 * platform's forms backend, so that forms, message boxes and save-file dialogs arrive here as
 * calls. The first ShowModal works the form's controls through DialogHands, and its press of
 * Convert is what starts the export. Each step notes what happened in the shared outcome_, which
 * the command reads afterwards to choose its exit status.
 */
#include "hosts/cli/terminal/terminal_forms.h"

#include <exception>
#include <string_view>

#include "contract/host_contract.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/option_button.h"

namespace cli {
namespace {

// The person's hands on one showing of the export dialog. Each action finds its control as a
// person does, by caption where it has one; a control that is missing or out of reach (it or a
// frame around it disabled or hidden) is recorded as a problem and ends the answering.
class DialogHands {
public:
    DialogHands(platform::Form& form, DialogOutcome& outcome) : form_(form), outcome_(outcome) {}

    template <class T>
    T* ByCaption(std::string_view caption) {
        // The first control of type T with this caption settles the search: if it is out of reach,
        // a later one with the same caption is not tried.
        for (const auto& control : form_.Controls()) {
            T* found = platform::ControlCast<T>(control.get());
            if (found != nullptr && found->Caption() == caption) return Reach(found, caption);
        }
        return Reach<T>(nullptr, caption);
    }

    template <class T>
    T* ByName(std::string_view name) {
        // A control that has the name but is not a T is reported in the same way as a missing one.
        return Reach(platform::ControlCast<T>(form_.FindControl(name)), name);
    }

private:
    template <class T>
    T* Reach(T* control, std::string_view what) {
        // The null test comes first because the next one dereferences the control. The form is
        // tested too, since an earlier action may have closed it.
        if (control == nullptr || !control->IsAvailable() || !form_.IsShown()) {
            outcome_.problems.push_back("the export dialog's \"" + std::string(what) + "\" cannot be reached");
            return nullptr;
        }
        control->SetFocus();
        return control;
    }

    platform::Form& form_;
    DialogOutcome& outcome_;
};

}  // namespace

bool IsWarningText(const std::string& text) { return text == tallowmere::kComplexCellsWarning; }

// replaced_ is the last member declared, so the answers and the outcome are ready before the
// platform can call this backend.
TerminalForms::TerminalForms(DialogAnswers answers, Console& console)
    : answers_(std::move(answers)), console_(console), replaced_(platform::SetFormsBackend(this)) {}

// Puts back the backend found at construction, so nested backends must be destroyed in the reverse
// order of their creation.
TerminalForms::~TerminalForms() { platform::SetFormsBackend(replaced_); }

void TerminalForms::ShowModal(platform::Form& form) {
    if (outcome_.dialog_shown) {
        outcome_.problems.push_back("an unexpected window \"" + form.Caption() + "\" was closed");
    } else {
        // Set before the answering starts, so that a form shown from within it, say by Convert,
        // counts as unexpected and is closed.
        outcome_.dialog_shown = true;
        // A failure becomes a problem in the outcome instead of leaving through the caller, and
        // the form is still unloaded below.
        try {
            AnswerExportDialog(form);
        } catch (const std::exception& error) {
            outcome_.problems.push_back(std::string("answering the export dialog failed: ") + error.what());
        }
    }
    // A showing that the answers left open is closed with the close box, so that it returns.
    if (form.IsShown()) form.Unload();
}

// Each early return leaves the form open for ShowModal to close; the problem has been recorded by
// then.
void TerminalForms::AnswerExportDialog(platform::Form& form) {
    DialogHands hands(form, outcome_);
    auto* option = hands.ByCaption<platform::OptionButton>(answers_.subset ? "Subset" : "Whole Grid");
    if (option == nullptr) return;
    option->PutValue(true);
    auto* combo = hands.ByName<platform::ComboBox>("comboDataType");
    if (combo == nullptr) return;
    combo->PutText(answers_.format);
    if (answers_.subset) {
        // The order matches DialogAnswers::subset: its element 1, XMax, goes into txtXmax.
        constexpr std::array<const char*, 4> kBoxes{"txtXmin", "txtXmax", "txtYmin", "txtYmax"};
        for (std::size_t i = 0; i < kBoxes.size(); ++i) {
            auto* box = hands.ByName<platform::TextBox>(kBoxes[i]);
            if (box == nullptr) return;
            box->PutText((*answers_.subset)[i]);
        }
    }
    auto* convert = hands.ByCaption<platform::CommandButton>("Convert");
    if (convert == nullptr) return;
    // Set before the click, which may throw or run the whole export.
    outcome_.convert_pressed = true;
    convert->Click();
    // Looking for Cancel on a form that Convert has closed would record a problem where there is
    // none.
    if (!form.IsShown()) return;
    if (auto* cancel = hands.ByCaption<platform::CommandButton>("Cancel")) cancel->Click();
}

platform::MsgBoxResult TerminalForms::ShowMessageBox(const platform::MessageBoxRequest& request) {
    if (!IsWarningText(request.text)) {
        ++outcome_.error_boxes;
        outcome_.last_error_box = request.text;
    }
    // After a refusal the boxes stay silent because Finish prints the refusal itself; the error
    // count above still rises.
    if (outcome_.refusal.empty()) console_.Say(request.text);
    return request.buttons == platform::MsgBoxButtons::YesNo ? platform::kMsgBoxYes : platform::kMsgBoxOk;
}

std::optional<std::string> TerminalForms::ShowSaveDialog(const platform::SaveDialogSettings&) {
    // The counter goes up at each call, so the second and later dialogs get nullopt, which is
    // Cancel.
    if (save_dialogs_++ > 0) return std::nullopt;
    SaveAnswer answer = answers_.choose_output();
    if (!answer.refusal.empty()) {
        outcome_.refusal = std::move(answer.refusal);
        return std::nullopt;
    }
    outcome_.output_chosen = true;
    chosen_path_ = std::move(answer.path);
    return chosen_path_;
}

// Exact comparison: a path spelled differently from the one ShowSaveDialog returned is not
// replaced.
bool TerminalForms::ConfirmOverwrite(const std::string& path) { return path == chosen_path_; }

}  // namespace cli
