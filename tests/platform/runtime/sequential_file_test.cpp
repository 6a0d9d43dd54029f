/*
 * Tests files addressed by number: OpenForOutput ties a path to a number, the print functions
 * write to that number, and Close writes out what is left and frees it. The table of open numbers
 * belongs to the process and not to a test, so the fixture closes them all at the end and each
 * test starts with every number free. Small texts are held back until closing, which is why files
 * are read after Close and why a full disk is raised there.
 */
#include "platform/runtime/sequential_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <stdexcept>
#include <string>

#include "platform/com/com_error.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"

namespace platform {
namespace {

using support::FileBytes;
using support::RaisedErrorNumber;
using support::ScratchTmpdir;
using support::WriteFile;

class SequentialFileTest : public ::testing::Test {
protected:
    // The body runs before temp_ is destroyed, so the files are closed while their directory still
    // exists, also after a test that stopped early.
    ~SequentialFileTest() override { CloseAll(); }

    ScratchTmpdir temp_;
};

TEST_F(SequentialFileTest, PrintsEndLinesWithCrLfInTheCodePage) {
    const int number = FreeFile();
    OpenForOutput(number, temp_.File("grid.gxf"));
    PrintLine(number, "#TITLE");
    PrintLine(number, "caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5 \xFF");
    PrintLine(number, "");
    PrintLine(number, "#SENSE");
    // A number is printed with a space after it, and with a space in place of the sign when it is
    // not negative: -2 gives "-2 " and 5 gives " 5 ".
    PrintNumber(number, -2);
    PrintNumber(number, 5);
    PrintLine(number, "12.25 -1e32 ");
    Close(number);
    EXPECT_EQ(FileBytes(temp_.File("grid.gxf")),
              "#TITLE\r\ncaf\xE9 \x80 ? ?\r\n\r\n#SENSE\r\n-2 \r\n 5 \r\n12.25 -1e32 \r\n");
}

TEST_F(SequentialFileTest, OpeningEmptiesAnExistingFile) {
    WriteFile(temp_.File("old.gxf"), "an older and longer content\r\n");
    const int number = FreeFile();
    OpenForOutput(number, temp_.File("old.gxf"));
    PrintLine(number, "new");
    Close(number);
    EXPECT_EQ(FileBytes(temp_.File("old.gxf")), "new\r\n");
}

TEST_F(SequentialFileTest, FreeFileGivesTheLowestUnusedNumber) {
    EXPECT_EQ(FreeFile(), 1);
    OpenForOutput(1, temp_.File("a"));
    EXPECT_EQ(FreeFile(), 2);
    // Skipping 2 leaves a gap, and FreeFile must return the gap rather than the number after the
    // highest. FreeFile reserves nothing: a number counts as used once it is opened.
    OpenForOutput(3, temp_.File("c"));
    EXPECT_EQ(FreeFile(), 2);
    OpenForOutput(2, temp_.File("b"));
    EXPECT_EQ(FreeFile(), 4);
    Close(1);
    EXPECT_EQ(FreeFile(), 1);
}

TEST_F(SequentialFileTest, NumbersInUseOrOutOfRangeAreRefused) {
    OpenForOutput(7, temp_.File("seven"));
    // The path is a different one, so it is the number that is refused.
    EXPECT_EQ(RaisedErrorNumber([&] { OpenForOutput(7, temp_.File("again")); }), kFileAlreadyOpen);
    // The values just outside the range at both ends; kMaxFileNumber itself is accepted below.
    for (const int bad : {0, -1, kMaxFileNumber + 1}) {
        EXPECT_EQ(RaisedErrorNumber([&] { OpenForOutput(bad, temp_.File("bad")); }), kBadFileNameOrNumber) << bad;
        EXPECT_EQ(RaisedErrorNumber([&] { PrintLine(bad, "x"); }), kBadFileNameOrNumber) << bad;
        EXPECT_EQ(RaisedErrorNumber([&] { Close(bad); }), kBadFileNameOrNumber) << bad;
    }
    EXPECT_EQ(RaisedErrorNumber([&] { OpenForOutput(kMaxFileNumber, temp_.File("last")); }), 0);
}

TEST_F(SequentialFileTest, PrintingToANumberNotOpenIsError52) {
    EXPECT_EQ(RaisedErrorNumber([&] { PrintLine(4, "x"); }), kBadFileNameOrNumber);
    EXPECT_EQ(RaisedErrorNumber([&] { PrintNumber(4, -2); }), kBadFileNameOrNumber);
}

TEST_F(SequentialFileTest, ClosingFreesTheNumberAndClosingAgainDoesNothing) {
    OpenForOutput(1, temp_.File("a"));
    Close(1);
    EXPECT_EQ(RaisedErrorNumber([&] { Close(1); }), 0);
    EXPECT_EQ(RaisedErrorNumber([&] { PrintLine(1, "late"); }), kBadFileNameOrNumber);
    EXPECT_EQ(FreeFile(), 1);
}

TEST_F(SequentialFileTest, PathErrorsLeaveTheNumberFree) {
    const std::string paths[] = {temp_.File("missing/x.gxf"), "D:\\x", "C:\\Temp\\missing\\x.gxf"};
    for (const std::string& path : paths) {
        // A failed open must not keep the number, or the next round would raise kFileAlreadyOpen
        // instead.
        EXPECT_EQ(RaisedErrorNumber([&] { OpenForOutput(1, path); }), kPathNotFound) << path;
        EXPECT_EQ(FreeFile(), 1) << path;
    }
}

TEST_F(SequentialFileTest, TempDrivePathLandsInTheTemporaryDirectory) {
    OpenForOutput(1, "c:\\TEMP\\name.dat");
    PrintLine(1, "x");
    Close(1);
    EXPECT_EQ(FileBytes(temp_.File("name.dat")), "x\r\n");
}

TEST_F(SequentialFileTest, FullDiskIsRaisedAtCloseAndTheNumberIsFreed) {
    OpenForOutput(1, "/dev/full");
    PrintLine(1, "#TITLE");
    EXPECT_EQ(RaisedErrorNumber([&] { Close(1); }), kDiskFull);
    // The number is free although Close failed, so this raises the error of an unopened number and
    // not kDiskFull again.
    EXPECT_EQ(RaisedErrorNumber([&] { PrintLine(1, "late"); }), kBadFileNameOrNumber);
    EXPECT_EQ(FreeFile(), 1);
}

TEST_F(SequentialFileTest, CloseAllWritesOutAndFreesEveryNumber) {
    OpenForOutput(1, temp_.File("a"));
    OpenForOutput(2, temp_.File("b"));
    // This file cannot be written out. CloseAll raises nothing for it and still closes the others.
    OpenForOutput(3, "/dev/full");
    PrintLine(1, "a");
    PrintLine(2, "b");
    PrintLine(3, "lost");
    CloseAll();
    EXPECT_EQ(FileBytes(temp_.File("a")), "a\r\n");
    EXPECT_EQ(FileBytes(temp_.File("b")), "b\r\n");
    EXPECT_EQ(FreeFile(), 1);
}

TEST_F(SequentialFileTest, GuardClosesTheFileOfAFailedRun) {
    const int number = FreeFile();
    try {
        OpenForOutput(number, temp_.File("failed.gxf"));
        // Unwinding destroys the guard before the handler below is entered, so the line is on disk
        // and the number is free by the time both are checked.
        FileNumberGuard guard(number);
        PrintLine(number, "#TITLE");
        throw std::runtime_error("the run fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(FileBytes(temp_.File("failed.gxf")), "#TITLE\r\n");
    EXPECT_EQ(FreeFile(), number);
}

TEST_F(SequentialFileTest, GuardClosedEarlyReportsFailuresAndLeavesTheNumberAlone) {
    {
        // The guard holds just a number, so it can be made before the file is opened.
        FileNumberGuard guard(1);
        OpenForOutput(1, "/dev/full");
        PrintLine(1, "#TITLE");
        // Unlike the guard's destructor, its Close passes the failure on. It also ends the guard's
        // hold on the number, even though closing failed.
        EXPECT_EQ(RaisedErrorNumber([&] { guard.Close(); }), kDiskFull);
        // The freed number is taken again; the guard must not close it.
        OpenForOutput(1, temp_.File("next"));
    }
    // Would raise kBadFileNameOrNumber if the guard had closed the number a second time on leaving
    // the block.
    PrintLine(1, "still open");
    Close(1);
    EXPECT_EQ(FileBytes(temp_.File("next")), "still open\r\n");
}

TEST_F(SequentialFileTest, AllNumbersInUseIsError67) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Each open number takes a file descriptor; the 64 extra leave room for those the process
    // already has. Where the limit is lower, the test is skipped, not failed.
    if (limit.rlim_cur < static_cast<rlim_t>(kMaxFileNumber + 64)) GTEST_SKIP() << "too few file descriptors allowed";
    for (int number = 1; number <= kMaxFileNumber; ++number) OpenForOutput(number, "/dev/null");
    EXPECT_EQ(RaisedErrorNumber([] { FreeFile(); }), 67);
    // With a single number free, the search has to reach the very end of the range.
    Close(kMaxFileNumber);
    EXPECT_EQ(FreeFile(), kMaxFileNumber);
}

}  // namespace
}  // namespace platform
