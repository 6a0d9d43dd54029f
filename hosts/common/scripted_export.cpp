#include "hosts/common/scripted_export.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string_view>

#include "contract/host_contract.h"
#include "hosts/common/add_in.h"
#include "hosts/common/map_document.h"
#include "hosts/common/read_plan.h"
#include "hosts/common/whole_job_progress.h"
#include "platform/com/com_error.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/forms_backend.h"
#include "platform/forms/option_button.h"
#include "platform/framework/host_session.h"
#include "platform/framework/progress_backend.h"
#include "platform/framework/progressor.h"
#include "platform/raster/raster.h"
#include "platform/runtime/threads.h"

namespace host {
namespace {

// The answer to the save-file dialog: the path to write, or, when `refusal` is not empty, Cancel
// for the reason it gives.
struct SaveAnswer {
    std::string path;
    std::string refusal;
};

// What happened while the dialog was shown.
struct DialogOutcome {
    bool dialog_shown = false;
    bool output_chosen = false;
    std::string refusal;                 // why the save-file dialog was cancelled, if it was
    std::optional<std::int64_t> number;  // of the last error box
    std::size_t error_boxes = 0;         // message boxes other than warnings
    std::vector<std::string> problems;   // what the answers could not do, in order
};

// The hands on one showing of the export dialog. Each action finds its control as a person does,
// by caption where it has one; a control that is missing or out of reach (it or a frame around
// it disabled or hidden) is recorded as a problem and ends the answering.
class DialogHands {
public:
    DialogHands(platform::Form& form, DialogOutcome& outcome) : form_(form), outcome_(outcome) {}

    template <class T>
    T* ByCaption(std::string_view caption) {
        for (const auto& control : form_.Controls()) {
            T* found = platform::ControlCast<T>(control.get());
            if (found != nullptr && found->Caption() == caption) return Reach(found, caption);
        }
        return Reach<T>(nullptr, caption);
    }

    template <class T>
    T* ByName(std::string_view name) {
        return Reach(platform::ControlCast<T>(form_.FindControl(name)), name);
    }

private:
    template <class T>
    T* Reach(T* control, std::string_view what) {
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

// The forms backend of a scripted run, installed for as long as it lives. It answers the export
// dialog from the order, and once the export has returned presses Cancel; it answers the first
// save-file dialog as `choose_output` says (and cancels any later one), agrees to replace the
// file it chose, and hands every message box to the door, until it has refused the save-file
// dialog: the boxes that follow from a refusal are counted but not passed on. Any other form
// shown is closed at once.
class ScriptedForms final : public platform::FormsBackend {
public:
    ScriptedForms(const ExportOrder& order, ExportDoor& door, std::function<SaveAnswer()> choose_output)
        : order_(order),
          door_(door),
          choose_output_(std::move(choose_output)),
          replaced_(platform::SetFormsBackend(this)) {}
    ~ScriptedForms() override { platform::SetFormsBackend(replaced_); }
    ScriptedForms(const ScriptedForms&) = delete;
    ScriptedForms& operator=(const ScriptedForms&) = delete;

    const DialogOutcome& Outcome() const noexcept { return outcome_; }

    void ShowModal(platform::Form& form) override {
        if (outcome_.dialog_shown) {
            outcome_.problems.push_back("an unexpected window \"" + form.Caption() + "\" was closed");
        } else {
            outcome_.dialog_shown = true;
            try {
                AnswerExportDialog(form);
            } catch (const std::exception& error) {
                outcome_.problems.push_back(std::string("answering the export dialog failed: ") + error.what());
            }
        }
        // A showing that the answers left open is closed with the close box, so that it returns.
        if (form.IsShown()) form.Unload();
    }

    platform::MsgBoxResult ShowMessageBox(const platform::MessageBoxRequest& request) override {
        const bool warning = IsWarningText(request.text);
        if (!warning) {
            ++outcome_.error_boxes;
            outcome_.number = tallowmere::ErrorNumberOfReport(request.text);
        }
        if (outcome_.refusal.empty()) door_.Box(request.text, warning);
        return request.buttons == platform::MsgBoxButtons::YesNo ? platform::kMsgBoxYes : platform::kMsgBoxOk;
    }

    std::optional<std::string> ShowSaveDialog(const platform::SaveDialogSettings&) override {
        if (save_dialogs_++ > 0) return std::nullopt;
        SaveAnswer answer = choose_output_();
        if (!answer.refusal.empty()) {
            outcome_.refusal = std::move(answer.refusal);
            return std::nullopt;
        }
        outcome_.output_chosen = true;
        chosen_path_ = std::move(answer.path);
        return chosen_path_;
    }

    bool ConfirmOverwrite(const std::string& path) override { return path == chosen_path_; }

private:
    void AnswerExportDialog(platform::Form& form) {
        DialogHands hands(form, outcome_);
        auto* option = hands.ByCaption<platform::OptionButton>(order_.subset ? "Subset" : "Whole Grid");
        if (option == nullptr) return;
        option->PutValue(true);
        auto* combo = hands.ByName<platform::ComboBox>("comboDataType");
        if (combo == nullptr) return;
        combo->PutText(order_.format);
        if (order_.subset) {
            constexpr std::array<const char*, 4> kBoxes{"txtXmin", "txtXmax", "txtYmin", "txtYmax"};
            for (std::size_t i = 0; i < kBoxes.size(); ++i) {
                auto* box = hands.ByName<platform::TextBox>(kBoxes[i]);
                if (box == nullptr) return;
                box->PutText((*order_.subset)[i]);
            }
        }
        auto* convert = hands.ByCaption<platform::CommandButton>("Convert");
        if (convert == nullptr) return;
        convert->Click();
        if (!form.IsShown()) return;
        if (auto* cancel = hands.ByCaption<platform::CommandButton>("Cancel")) cancel->Click();
    }

    const ExportOrder& order_;
    ExportDoor& door_;
    std::function<SaveAnswer()> choose_output_;
    DialogOutcome outcome_;
    std::string chosen_path_;
    std::size_t save_dialogs_ = 0;
    platform::FormsBackend* replaced_;
};

// The progress backend of a scripted run, installed for as long as it lives: each progress
// dialog's changes reach the door as the whole job's share, and the door's stop presses Cancel.
class ScriptedProgress final : public platform::ProgressBackend {
public:
    explicit ScriptedProgress(ExportDoor& door) : door_(door), replaced_(platform::CurrentProgressBackend()) {
        platform::SetProgressBackend(this);
    }
    ~ScriptedProgress() override { platform::SetProgressBackend(replaced_); }
    ScriptedProgress(const ScriptedProgress&) = delete;
    ScriptedProgress& operator=(const ScriptedProgress&) = delete;

    // The number of steps the next dialog will take in all.
    void ExpectSteps(std::int64_t total) noexcept { expected_steps_ = total; }
    bool Cancelled() const noexcept { return cancelled_; }

    std::unique_ptr<platform::ProgressView> Open(platform::ITrackCancel* tracker, std::int32_t) override {
        return std::make_unique<View>(*this, tracker);
    }

private:
    class View final : public platform::ProgressView {
    public:
        View(ScriptedProgress& backend, platform::ITrackCancel* tracker)
            : backend_(backend), tracker_(tracker), job_(backend.expected_steps_) {}
        ~View() override { backend_.door_.ProgressEnded(); }
        View(const View&) = delete;
        View& operator=(const View&) = delete;

        void Changed(const platform::ProgressState& state, platform::ProgressChange change) override {
            if (!backend_.cancelled_ && tracker_ != nullptr && backend_.door_.Stopped()) {
                backend_.cancelled_ = true;
                tracker_->Cancel();
            }
            if (backend_.cancelled_) job_.Stop();
            job_.Take(state, change);
            const std::string& message = state.message.empty() ? state.title : state.message;
            if (change == platform::ProgressChange::Hide) {
                if (job_.Done() == 1.0) backend_.door_.Progress(1.0, message);
                backend_.door_.ProgressEnded();
                return;
            }
            if (state.shown) backend_.door_.Progress(job_.Done(), message);
        }

    private:
        ScriptedProgress& backend_;
        platform::ITrackCancel* tracker_;  // the dialog's, which outlives its view
        WholeJobProgress job_;
    };

    ExportDoor& door_;
    bool cancelled_ = false;
    std::int64_t expected_steps_ = 0;
    platform::ProgressBackend* replaced_;
};

bool IsFileError(std::int64_t number) {
    using namespace platform;
    constexpr std::int64_t kFileErrors[] = {kBadFileNameOrNumber, kFileNotFound,        kFileAlreadyOpen,
                                            kDeviceIoError,       kFileAlreadyExists,   kDiskFull,
                                            kPermissionDenied,    kPathFileAccessError, kPathNotFound};
    return std::find(std::begin(kFileErrors), std::end(kFileErrors), number) != std::end(kFileErrors);
}

// The line after an error box: what the run was doing, and on which file.
std::string WhatFailed(const DialogOutcome& outcome, const ExportOrder& order, const ExportInput& input,
                       const StagedOutput& output) {
    const std::int64_t number = outcome.number.value_or(0);
    if (!outcome.output_chosen) {
        if (!order.subset) return "could not export " + order.input;
        return "could not lay the " + order.subset_name + " rectangle on the cells of " + order.input +
               (number == platform::kOverflow
                    ? ": it reaches more cells from the raster's corner than a window can count"
                    : "");
    }
    if (input.read_failed && input.read_failed()) return "could not read " + order.input;
    const int error = output.WriteError(number == platform::kDiskFull);
    if (error != 0 || IsFileError(number)) {
        if (output.Replaces() && (error == EACCES || error == EPERM)) {
            return "could not write " + order.output +
                   ": the export is written to a new file beside it, which its folder does not allow";
        }
        return "could not write " + order.output + (error != 0 ? ": " + std::string(std::strerror(error)) : "");
    }
    return "could not export " + order.input + " to " + order.output;
}

ExportOutcome Ended(ExportOutcome::Result result, std::string message, const DialogOutcome& dialog) {
    ExportOutcome outcome;
    outcome.result = result;
    outcome.message = std::move(message);
    outcome.problems = dialog.problems;
    return outcome;
}

// The thread limit of one run, put back as it was after.
class ThreadLimitFor {
public:
    explicit ThreadLimitFor(const std::optional<std::int32_t>& limit) : before_(platform::ThreadLimit()) {
        if (limit) platform::SetThreadLimit(*limit);
    }
    ~ThreadLimitFor() { platform::SetThreadLimit(before_); }
    ThreadLimitFor(const ThreadLimitFor&) = delete;
    ThreadLimitFor& operator=(const ThreadLimitFor&) = delete;

private:
    std::int32_t before_;
};

}  // namespace

bool IsWarningText(const std::string& text) { return text == tallowmere::kComplexCellsWarning; }

std::string OneLine(std::string_view text) {
    std::string line;
    bool line_break = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            line_break = !line.empty();
            continue;
        }
        if (line_break) line += ": ";
        line_break = false;
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return line;
}

std::string PlainBoxText(const std::string& text) {
    if (IsWarningText(text)) return text;
    const std::optional<std::int64_t> number = tallowmere::ErrorNumberOfReport(text);
    if (!number) return text;
    // The first line that begins with the number; the description follows it on that line,
    // after blanks, or on the lines below.
    const std::string digits = std::to_string(*number);
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", at);
        const std::size_t after = at + digits.size();
        if (text.compare(at, digits.size(), digits) == 0 &&
            (after == text.size() || after == end || text[after] == ' ')) {
            at = after;
            break;
        }
        if (end == std::string::npos) return text;
        at = end + 1;
    }
    const std::size_t start = text.find_first_not_of(" \r\n", at);
    if (start == std::string::npos) return text;
    const std::string description = text.substr(start);
    return *number < 0 ? description : digits + ": " + description;
}

ExportSlot::ExportSlot() noexcept : held_(platform::TakeExportPlace()) {}

ExportSlot::~ExportSlot() {
    if (held_) platform::ReleaseExportPlace();
}

ScriptedExport::ScriptedExport(ExportOrder order, ExportDoor& door)
    : order_(std::move(order)), door_(door), output_(order_.input, order_.output, order_.overwrite, door) {}

ScriptedExport::~ScriptedExport() = default;

void ScriptedExport::CheckInput(const ExportInput& input) const { output_.CheckNotRead(input.files, order_.input); }

std::vector<std::string> ScriptedExport::Warnings() const {
    std::vector<std::string> warnings = output_.Warnings();
    if (const std::optional<std::size_t> most = tallowmere::LongestLayerNameOf(order_.format)) {
        if (tallowmere::CharacterCount(order_.layer_name) > *most) {
            warnings.push_back("the layer name \"" + order_.layer_name + "\" is longer than the " +
                               std::to_string(*most) + " characters that a " + order_.format +
                               " file's header holds for readers to take it; the header holds its first " +
                               std::to_string(*most));
        }
    }
    return warnings;
}

ExportOutcome ScriptedExport::Run(const ExportInput& input) {
    using Result = ExportOutcome::Result;
    CheckInput(input);
    const ExportSlot slot;
    if (!slot.Held()) return Ended(Result::Refused, ExportSlot::kBusy, {});
    const ThreadLimitFor threads(order_.threads);
    ScriptedProgress progress(door_);
    const platform::ComPtr<platform::IRaster> raster = platform::CreateRaster(input.source);

    // The save-file dialog comes once the add-in has laid a subset's window on the raster: what
    // the export will read is known, and is refused there if it cannot be read.
    auto choose_output = [&]() -> SaveAnswer {
        SaveAnswer answer;
        try {
            const ReadPlan plan = PlanReading(raster, order_.format, order_.subset.has_value());
            answer.refusal = RefusalOf(plan, raster, order_.input, order_.subset.has_value(), order_.subset_name);
            if (!answer.refusal.empty()) return answer;
            progress.ExpectSteps(plan.steps);
            answer.path = output_.CreateTemporary();
        } catch (const platform::ComError& error) {
            answer.refusal = "cannot work out what the export reads of " + order_.input + ": " + error.Description();
        } catch (const std::exception& error) {
            answer.refusal = "cannot prepare " + order_.output + ": " + error.what();
        }
        return answer;
    };
    ScriptedForms forms(order_, door_, choose_output);

    const auto app = platform::MakeObject<Application>();
    MapDocument& map = app->Map();
    map.SelectLayer(map.AddLayer(platform::MakeObject<RasterLayer>(order_.layer_name, raster)));
    {
        const AddIn button(AddInLibraryPath(), tallowmere::kClsTallowmere, app.Get());
        platform::ThrowIfFailed(button.Command().OnClick(), "The button's click failed");
    }

    const DialogOutcome& dialog = forms.Outcome();
    if (progress.Cancelled() || door_.Stopped()) return Ended(Result::Stopped, "", dialog);
    if (!dialog.refusal.empty()) return Ended(Result::Refused, dialog.refusal, dialog);
    if (dialog.error_boxes > 0) return Ended(Result::Failed, WhatFailed(dialog, order_, input, output_), dialog);
    if (!dialog.problems.empty()) return Ended(Result::Failed, "", dialog);
    if (!dialog.dialog_shown) return Ended(Result::Failed, "the button showed no export dialog", dialog);
    if (!dialog.output_chosen) return Ended(Result::Failed, "the export did not run", dialog);
    return Ended(Result::Written, "", dialog);
}

void ScriptedExport::Commit() { output_.Commit(); }

}  // namespace host
