/*
 * Splits a message box style number into a button set and an icon and hands both to the installed
 * forms backend, whose answer is returned unchanged. All checks run first, so a bad style shows
 * nothing.
 */
#include "platform/forms/msg_box.h"

#include "platform/com/com_error.h"
#include "platform/forms/forms_backend.h"

namespace platform {
namespace {

// Two separate bit fields: style 36 splits into 4 (Yes/No) and 32 (question).
constexpr std::int32_t kButtonBits = 0x0F;
constexpr std::int32_t kIconBits = 0x70;

MsgBoxButtons ButtonsOf(std::int32_t style) {
    switch (style & kButtonBits) {
        case kMsgBoxOkOnly: return MsgBoxButtons::Ok;
        case kMsgBoxYesNo: return MsgBoxButtons::YesNo;
        default: throw ComError(kInvalidProcedureCall);
    }
}

MsgBoxIcon IconOf(std::int32_t style) {
    switch (style & kIconBits) {
        case 0: return MsgBoxIcon::None;
        case kMsgBoxQuestion: return MsgBoxIcon::Question;
        case kMsgBoxExclamation: return MsgBoxIcon::Exclamation;
        case kMsgBoxInformation: return MsgBoxIcon::Information;
        default: throw ComError(kInvalidProcedureCall);
    }
}

}  // namespace

MsgBoxResult MsgBox(const std::string& text, std::int32_t style, std::optional<std::string> title) {
    // Without this test the two masks would silently drop higher bits and accept 256 as a plain OK
    // box.
    if ((style & ~(kButtonBits | kIconBits)) != 0) throw ComError(kInvalidProcedureCall);
    const MessageBoxRequest request{text, std::move(title), style, ButtonsOf(style), IconOf(style)};
    return CurrentFormsBackend().ShowMessageBox(request);
}

}  // namespace platform
