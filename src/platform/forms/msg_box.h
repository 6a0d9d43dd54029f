#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Style numbers of a message box: one button set plus one icon.
enum MsgBoxStyle : std::int32_t {
    kMsgBoxOkOnly = 0,
    kMsgBoxYesNo = 4,
    kMsgBoxQuestion = 32,
    kMsgBoxExclamation = 48,
    kMsgBoxInformation = 64,
};

// The button a message box was answered with.
enum MsgBoxResult : std::int32_t {
    kMsgBoxOk = 1,
    kMsgBoxYes = 6,
    kMsgBoxNo = 7,
};

enum class MsgBoxButtons : std::uint8_t { Ok, YesNo };
enum class MsgBoxIcon : std::uint8_t { None, Question, Exclamation, Information };

// One message box as a backend presents it: the style number as given, and what it means.
struct MessageBoxRequest {
    std::string text;
    std::optional<std::string> title;  // none given is not the same as an empty title
    std::int32_t style = kMsgBoxOkOnly;
    MsgBoxButtons buttons = MsgBoxButtons::Ok;
    MsgBoxIcon icon = MsgBoxIcon::None;
};

// Shows a modal message box and returns the button it was answered with. A style other than
// OK or Yes/No with no icon or the question, exclamation or information icon raises 5 "Invalid
// procedure call or argument".
MsgBoxResult MsgBox(const std::string& text, std::int32_t style = kMsgBoxOkOnly,
                    std::optional<std::string> title = std::nullopt);

}  // namespace platform
