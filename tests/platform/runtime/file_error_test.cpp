/*
 * Checks how an errno value becomes a runtime error. One parameterised test runs for each row of a
 * table that pairs an errno value with the expected number, and it asks for both the bare number
 * and the whole ComError, so the two routes have to agree. The row for 0, which stands for no
 * error, still expects kDeviceIoError.
 */
#include "platform/runtime/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

struct ErrnoCase {
    int errno_value;
    RuntimeError number;
};

class FileErrorMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(FileErrorMapping, GivesTheRuntimeErrorWithItsText) {
    const ErrnoCase& c = GetParam();
    EXPECT_EQ(FileErrorNumber(c.errno_value), c.number) << std::strerror(c.errno_value);
    // The description is compared with RuntimeErrorText, so a reworded message needs no change
    // here.
    const ComError error = FileError(c.errno_value);
    EXPECT_EQ(error.Number(), c.number);
    EXPECT_EQ(error.Description(), RuntimeErrorText(c.number));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileErrorMapping,
    ::testing::Values(ErrnoCase{ENOENT, kPathNotFound}, ErrnoCase{ENOTDIR, kPathNotFound},
                      ErrnoCase{ENAMETOOLONG, kPathNotFound}, ErrnoCase{ELOOP, kPathNotFound},
                      ErrnoCase{EACCES, kPermissionDenied}, ErrnoCase{EPERM, kPermissionDenied},
                      ErrnoCase{EROFS, kPermissionDenied}, ErrnoCase{ENOSPC, kDiskFull}, ErrnoCase{EDQUOT, kDiskFull},
                      ErrnoCase{EFBIG, kDiskFull}, ErrnoCase{EEXIST, kFileAlreadyExists},
                      ErrnoCase{EISDIR, kPathFileAccessError}, ErrnoCase{ETXTBSY, kPathFileAccessError},
                      ErrnoCase{EBUSY, kPathFileAccessError}, ErrnoCase{ENXIO, kPathFileAccessError},
                      ErrnoCase{ENODEV, kPathFileAccessError}, ErrnoCase{ENOMEM, kOutOfMemory},
                      ErrnoCase{EIO, kDeviceIoError}, ErrnoCase{EBADF, kDeviceIoError},
                      ErrnoCase{EPIPE, kDeviceIoError}, ErrnoCase{0, kDeviceIoError}),
    // Each case by the name of its errno value ("ENOENT"), 0 by "0".
    [](const testing::TestParamInfo<ErrnoCase>& tested) {
        // strerrorname_np is a glibc extension that returns null for a value it doesn't know, and
        // a std::string can't be built from null. A new row therefore needs an errno value known
        // to glibc, listed once, since test names must be unique.
        return std::string(strerrorname_np(tested.param.errno_value));
    });

}  // namespace
}  // namespace platform
