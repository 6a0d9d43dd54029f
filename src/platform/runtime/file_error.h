#pragma once

#include "platform/com/com_error.h"

namespace platform {

// The runtime error that a failing file operation raises for the system's error code `errno_value`:
// 76 "Path not found" for a missing folder, 70 "Permission denied", 61 "Disk full", 58 "File
// already exists", 75 "Path/File access error" for a directory or a file that cannot be used,
// 7 "Out of memory" when the system has none left, and 57 "Device I/O error" for any other failure.
RuntimeError FileErrorNumber(int errno_value) noexcept;

// The same as an error to raise.
ComError FileError(int errno_value);

}  // namespace platform
