#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/forms/form_snapshot.h"
#include "platform/forms/common_dialog.h"
#include "platform/forms/msg_box.h"

namespace headless {

// A modal showing of a form, as it started, and whether the headless user had to close it
// because no script was left or the script left the form shown.
struct ShowingRecord {
    std::string caption;
    FormSnapshot on_show;
    bool unscripted = false;
};

struct MessageBoxRecord {
    std::string text;
    std::optional<std::string> title;
    std::int32_t style = 0;
    platform::MsgBoxResult answer = platform::kMsgBoxOk;
};

// One round of the save-file dialog: its settings as they stood at ShowSave, and the path
// chosen (none for Cancel).
struct SaveDialogRecord {
    platform::SaveDialogSettings settings;
    std::optional<std::string> chosen;
};

struct OverwritePromptRecord {
    std::string path;  // as chosen in the save-file dialog
    bool replace = false;
};

enum class ShownKind : std::uint8_t { Showing, MessageBox, SaveDialog, OverwritePrompt };

// One thing shown: its kind and its position in the list of that kind.
struct ShownEntry {
    ShownKind kind;
    std::size_t position;

    friend bool operator==(const ShownEntry&, const ShownEntry&) = default;
};

// Everything the headless backend showed, by kind, and the order it was all shown in.
class FormsRecorder {
public:
    const std::vector<ShowingRecord>& Showings() const noexcept { return showings_; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const noexcept { return message_boxes_; }
    const std::vector<SaveDialogRecord>& SaveDialogs() const noexcept { return save_dialogs_; }
    const std::vector<OverwritePromptRecord>& OverwritePrompts() const noexcept { return overwrite_prompts_; }
    const std::vector<ShownEntry>& Order() const noexcept { return order_; }
    void Clear() noexcept {
        showings_.clear();
        message_boxes_.clear();
        save_dialogs_.clear();
        overwrite_prompts_.clear();
        order_.clear();
    }

    // Each appends a record and returns its position among those of its kind.
    std::size_t Record(ShowingRecord record) { return Append(showings_, ShownKind::Showing, std::move(record)); }
    std::size_t Record(MessageBoxRecord record) {
        return Append(message_boxes_, ShownKind::MessageBox, std::move(record));
    }
    std::size_t Record(SaveDialogRecord record) {
        return Append(save_dialogs_, ShownKind::SaveDialog, std::move(record));
    }
    std::size_t Record(OverwritePromptRecord record) {
        return Append(overwrite_prompts_, ShownKind::OverwritePrompt, std::move(record));
    }
    // The showing recorded at `position` was closed by the headless user.
    void MarkUnscripted(std::size_t position) { showings_.at(position).unscripted = true; }

private:
    template <class T>
    std::size_t Append(std::vector<T>& records, ShownKind kind, T record) {
        records.push_back(std::move(record));
        order_.push_back({kind, records.size() - 1});
        return records.size() - 1;
    }

    std::vector<ShowingRecord> showings_;
    std::vector<MessageBoxRecord> message_boxes_;
    std::vector<SaveDialogRecord> save_dialogs_;
    std::vector<OverwritePromptRecord> overwrite_prompts_;
    std::vector<ShownEntry> order_;
};

}  // namespace headless
