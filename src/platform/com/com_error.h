#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/com/hresult.h"

namespace platform {

// The error numbers the runtime raises itself.
enum RuntimeError : std::int32_t {
    kInvalidProcedureCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kDivisionByZero = 11,
    kTypeMismatch = 13,
    kBadFileNameOrNumber = 52,
    kFileNotFound = 53,
    kFileAlreadyOpen = 55,
    kDeviceIoError = 57,
    kFileAlreadyExists = 58,
    kDiskFull = 61,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
    kPathNotFound = 76,
    kObjectNotSet = 91,
    kInvalidUseOfNull = 94,
    kCannotCreateObject = 429,
    kCancelSelected = 32755,
};

// The runtime's own text for one of its error numbers; an empty text for any other number.
const char* RuntimeErrorText(std::int32_t number);

// How a failing platform call reaches its caller: an error number and a description. A failing
// host call carries its HRESULT as the number.
class ComError : public std::runtime_error {
public:
    ComError(std::int32_t number, const std::string& description) : std::runtime_error(description), number_(number) {}

    // A runtime error with the runtime's own description.
    explicit ComError(RuntimeError number) : ComError(number, RuntimeErrorText(number)) {}

    std::int32_t Number() const noexcept { return number_; }
    std::string Description() const { return what(); }

    // The HRESULT a call that the host makes hands back for this error.
    HRESULT ToHresult() const noexcept;

private:
    std::int32_t number_;
};

// The error number a failed HRESULT stands for: a runtime error that travelled as a failure code
// of the control facility comes back as its own number; any other HRESULT is its own number.
std::int32_t ErrorNumberOf(HRESULT hr) noexcept;

// Turns a failed HRESULT into a ComError; a success passes.
void ThrowIfFailed(HRESULT hr, const std::string& description);

}  // namespace platform
