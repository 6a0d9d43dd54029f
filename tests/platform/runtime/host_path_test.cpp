/*
 * Tests how ResolveHostPath turns a path into one the system can open: C:\Temp maps to the
 * directory named by TMPDIR, other drive paths raise kPathNotFound, and paths without a drive
 * letter pass through. Tests that need a special TMPDIR set it after ScratchTmpdir has set its
 * own.
 */
#include "platform/runtime/host_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/com/com_error.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"

namespace platform {
namespace {

using support::RaisedErrorNumber;
using support::ScratchTmpdir;

TEST(ResolveHostPath, TempDrivePathsNameTheTemporaryDirectory) {
    const ScratchTmpdir temp;
    const std::string base = temp.Path();
    // Case and the kind of slash do not matter, and backslashes below the folder become slashes. A
    // trailing separator is kept, so the last two cases differ.
    const struct {
        const char* path;
        std::string resolved;
    } cases[] = {{"C:\\Temp\\QuillGXF.gxf", base + "/QuillGXF.gxf"},
                 {"c:\\TEMP\\name.dat", base + "/name.dat"},
                 {"C:\\temp\\sub\\x.dat", base + "/sub/x.dat"},
                 {"C:/Temp/x.dat", base + "/x.dat"},
                 {"C:\\Temp\\", base + "/"},
                 {"C:\\Temp", base}};
    for (const auto& c : cases) EXPECT_EQ(ResolveHostPath(c.path), c.resolved) << c.path;
}

TEST(ResolveHostPath, TrailingSlashOfTheTemporaryDirectoryIsDropped) {
    const ScratchTmpdir temp;
    ASSERT_EQ(setenv("TMPDIR", (temp.Path().string() + "/").c_str(), 1), 0);
    EXPECT_EQ(ResolveHostPath("C:\\Temp\\a.dat"), temp.Path().string() + "/a.dat");
}

TEST(ResolveHostPath, SystemPathsPassUnchanged) {
    // A digit before the colon is not a drive letter.
    for (const char* path : {"/tmp/x.dat", "relative.dat", "dir/x.dat", "", "1:\\temp\\x", "\\\\server\\share"}) {
        EXPECT_EQ(ResolveHostPath(path), path) << path;
    }
}

TEST(ResolveHostPath, OtherDrivePathsAreError76) {
    const ScratchTmpdir temp;
    // The folder name must match whole: TempX and Temp2 only begin like Temp.
    for (const char* path :
         {"D:\\x", "d:\\temp\\x.dat", "C:\\Windows\\x.dat", "C:\\TempX\\a.dat", "C:\\", "C:", "C:x.dat", "C:\\Temp2"}) {
        EXPECT_EQ(RaisedErrorNumber([&] { ResolveHostPath(path); }), kPathNotFound) << path;
    }
}

TEST(ResolveHostPath, MissingTemporaryDirectoryIsError76) {
    const ScratchTmpdir temp;
    ASSERT_EQ(setenv("TMPDIR", temp.File("missing").c_str(), 1), 0);
    // The directory itself is checked while resolving, before any file is opened.
    EXPECT_EQ(RaisedErrorNumber([] { ResolveHostPath("C:\\Temp\\a.dat"); }), kPathNotFound);
}

}  // namespace
}  // namespace platform
