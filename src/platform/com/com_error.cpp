/*
 * Maps runtime error numbers to their texts and to HRESULTs and back. ToHresult and ErrorNumberOf
 * are inverses for numbers from 1 to 0xFFFF, so such an error keeps its number across a call that
 * can return only an HRESULT.
 */
#include "platform/com/com_error.h"

namespace platform {

const char* RuntimeErrorText(std::int32_t number) {
    switch (number) {
        case kInvalidProcedureCall: return "Invalid procedure call or argument";
        case kOverflow: return "Overflow";
        case kOutOfMemory: return "Out of memory";
        case kDivisionByZero: return "Division by zero";
        case kTypeMismatch: return "Type mismatch";
        case kBadFileNameOrNumber: return "Bad file name or number";
        case kFileNotFound: return "File not found";
        case kFileAlreadyOpen: return "File already open";
        case kDeviceIoError: return "Device I/O error";
        case kFileAlreadyExists: return "File already exists";
        case kDiskFull: return "Disk full";
        case kPermissionDenied: return "Permission denied";
        case kPathFileAccessError: return "Path/File access error";
        case kPathNotFound: return "Path not found";
        case kObjectNotSet: return "Object variable or With block variable not set";
        case kInvalidUseOfNull: return "Invalid use of Null";
        case kCannotCreateObject: return "ActiveX component can't create object";
        case kCancelSelected: return "Cancel was selected.";
        // Empty rather than null, because callers build a std::string from the result and test it
        // for emptiness.
        default: return "";
    }
}

HRESULT ComError::ToHresult() const noexcept {
    // A negative number is already a failed HRESULT. Error 429, which is 0x1AD, goes on to become
    // 0x800A01AD.
    if (number_ < 0) return number_;
    // A runtime error number travels as a failure code of the control facility.
    return static_cast<HRESULT>(0x800A0000u | (static_cast<std::uint32_t>(number_) & 0xFFFFu));
}

std::int32_t ErrorNumberOf(HRESULT hr) noexcept {
    const auto code = static_cast<std::uint32_t>(hr);
    // The upper half must match exactly: 0x800A01AD gives 429, while 0x80004005 stays as it is.
    if ((code & 0xFFFF0000u) == 0x800A0000u) return static_cast<std::int32_t>(code & 0xFFFFu);
    return hr;
}

void ThrowIfFailed(HRESULT hr, const std::string& description) {
    if (Failed(hr)) throw ComError(hr, description);
}

}  // namespace platform
