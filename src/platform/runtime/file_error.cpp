/*
 * Sorts the system's errno values into the runtime's few file errors, several codes sharing one
 * number. FileError wraps that number in a ComError and returns it, so the caller has to write the
 * throw itself.
 */
#include "platform/runtime/file_error.h"

#include <cerrno>

namespace platform {

RuntimeError FileErrorNumber(int errno_value) noexcept {
    switch (errno_value) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return kPermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;
        case EEXIST: return kFileAlreadyExists;
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
        case ENXIO:
        case ENODEV: return kPathFileAccessError;
        case ENOMEM: return kOutOfMemory;
        // EIO lands here, which BufferedFile also reports for a write that takes no bytes.
        default: return kDeviceIoError;
    }
}

ComError FileError(int errno_value) { return ComError(FileErrorNumber(errno_value)); }

}  // namespace platform
