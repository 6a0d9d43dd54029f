/*
 * Tests text files made through the IFileSystem and ITextStream interfaces, by the bytes that end
 * up on disk and the error numbers that calls raise. The main fixture gives a test its own scratch
 * directory and file system object; the test creates a stream, writes, closes or releases it, and
 * only then reads the file, because a small text stays in the stream's chunk until that point. The
 * second fixture opens /dev/full and runs its tests once on the calling thread alone and once with
 * write-behind, since the two can raise the same failure at different calls.
 */
#include "platform/runtime/file_system_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/faults/fault_injector.h"
#include "platform/com/com_error.h"
#include "platform/runtime/buffered_file.h"
#include "platform/runtime/write_behind.h"
#include "tests/support/files.h"
#include "tests/support/raised_error.h"
#include "tests/support/thread_limit_override.h"

namespace platform {
namespace {

using support::FileBytes;
using support::kCallingThreadOnly;
using support::kWithWriteBehind;
using support::RaisedErrorNumber;
using support::ScratchTmpdir;
using support::ThreadLimitOverride;
using support::WriteFile;
using support::WritingName;

class FileSystemObjectTest : public ::testing::Test {
protected:
    // Paths under C:\Temp resolve into this directory as well, so a test can write to such a path
    // and find the file here.
    ScratchTmpdir temp_;
    ComPtr<IFileSystem> fso_ = NewFileSystemObject();
};

TEST_F(FileSystemObjectTest, WritesAppendTextUnchangedInTheCodePage) {
    ComPtr<ITextStream> stream = fso_->CreateTextFile(temp_.File("grid.dat"), true);
    stream->Write("!\n");
    // The code page has one byte each for the accented e (E9) and the euro sign (80). The
    // three-byte character it lacks and the stray byte FF, which is not valid UTF-8, become one
    // question mark each. Line ends stay a bare "\n".
    stream->Write("! Layer name: caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5 \xFF\n");
    // An empty text adds nothing, not even a line end.
    stream->Write("");
    stream->Write("no line end, ");
    stream->Write("then one\n");
    stream->Close();
    EXPECT_EQ(FileBytes(temp_.File("grid.dat")), "!\n! Layer name: caf\xE9 \x80 ? ?\nno line end, then one\n");
}

TEST_F(FileSystemObjectTest, OverwriteReplacesAnExistingFile) {
    WriteFile(temp_.File("old.dat"), "an older and longer content\n");
    ComPtr<ITextStream> stream = fso_->CreateTextFile(temp_.File("old.dat"), true);
    stream->Write("new\n");
    stream->Close();
    EXPECT_EQ(FileBytes(temp_.File("old.dat")), "new\n");
}

TEST_F(FileSystemObjectTest, ExistingFileWithoutOverwriteIsError58) {
    WriteFile(temp_.File("old.dat"), "kept");
    // Without the second argument an existing file is refused, and the check of its bytes below
    // shows that it is not emptied first.
    const std::optional<platform::ComError> error =
        support::RaisedError([&] { fso_->CreateTextFile(temp_.File("old.dat")); });
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->Number(), 58);
    EXPECT_EQ(error->Description(), "File already exists");
    EXPECT_EQ(FileBytes(temp_.File("old.dat")), "kept");
}

TEST_F(FileSystemObjectTest, NewFileWithoutOverwriteIsCreated) {
    fso_->CreateTextFile(temp_.File("new.dat"))->Close();
    EXPECT_EQ(FileBytes(temp_.File("new.dat")), "");
}

TEST_F(FileSystemObjectTest, TempDrivePathLandsInTheTemporaryDirectory) {
    ComPtr<ITextStream> stream = fso_->CreateTextFile("c:\\TEMP\\name.dat", true);
    stream->Write("x\n");
    stream->Close();
    EXPECT_EQ(FileBytes(temp_.File("name.dat")), "x\n");
}

TEST_F(FileSystemObjectTest, PathsThatCannotBeCreatedAreError76) {
    // A missing folder, a drive other than C, and a missing folder below the temporary directory
    // all give the same error.
    const std::string paths[] = {temp_.File("missing/x.dat"), "D:\\x", "C:\\Temp\\missing\\x.dat"};
    for (const std::string& path : paths) {
        const std::optional<platform::ComError> error = support::RaisedError([&] { fso_->CreateTextFile(path, true); });
        ASSERT_TRUE(error) << path << ": no error";
        EXPECT_EQ(error->Number(), 76) << path;
        EXPECT_EQ(error->Description(), "Path not found") << path;
    }
}

TEST_F(FileSystemObjectTest, WriteAfterCloseIsError52) {
    ComPtr<ITextStream> stream = fso_->CreateTextFile(temp_.File("closed.dat"), true);
    stream->Write("kept\n");
    stream->Close();
    EXPECT_EQ(RaisedErrorNumber([&] { stream->Write("late\n"); }), 52);
    // A second Close is harmless: 0 means that nothing was raised.
    EXPECT_EQ(RaisedErrorNumber([&] { stream->Close(); }), 0);
    EXPECT_EQ(FileBytes(temp_.File("closed.dat")), "kept\n");
}

TEST_F(FileSystemObjectTest, ReleasingAnUnclosedStreamKeepsWhatWasWritten) {
    ComPtr<ITextStream> stream = fso_->CreateTextFile(temp_.File("released.dat"), true);
    stream->Write("header\n");
    // This drops the only reference, so the stream is destroyed and writes out its text before the
    // file is read.
    stream = nullptr;
    EXPECT_EQ(FileBytes(temp_.File("released.dat")), "header\n");
}

TEST_F(FileSystemObjectTest, EveryMemberIsAHostCall) {
    // Made after fso_, so the list starts with CreateTextFile. It must exist before the calls it
    // is to record.
    headless::FaultInjector faults;
    ComPtr<ITextStream> stream = fso_->CreateTextFile(temp_.File("calls.dat"), true);
    stream->Write("a\n");
    stream->Close();
    EXPECT_EQ(faults.Calls(),
              (std::vector<std::string>{"IFileSystem.CreateTextFile", "ITextStream.Write", "ITextStream.Close"}));
}

TEST_F(FileSystemObjectTest, FailedWriteCallAppendsNothing) {
    headless::FaultInjector faults;
    ComPtr<ITextStream> stream = fso_->CreateTextFile(temp_.File("failed.dat"), true);
    stream->Write("first\n");
    // The count starts here, not at the two calls already made: 1 is the very next call. Only that
    // one fails, so "third" goes through and "second" leaves no trace in the file.
    faults.FailCall(1);
    EXPECT_EQ(RaisedErrorNumber([&] { stream->Write("second\n"); }), E_FAIL);
    stream->Write("third\n");
    stream->Close();
    EXPECT_EQ(FileBytes(temp_.File("failed.dat")), "first\nthird\n");
}

TEST_F(FileSystemObjectTest, AnswersForItsInterfaces) {
    EXPECT_TRUE(fso_.Is<IUnknown>());
    ComPtr<ITextStream> stream = fso_->CreateTextFile(temp_.File("q.dat"), true);
    EXPECT_TRUE(stream.Is<IUnknown>());
    // A stream and its file system are separate objects: neither answers for the other's
    // interface.
    EXPECT_FALSE(stream.Is<IFileSystem>());
    EXPECT_FALSE(fso_.Is<ITextStream>());
}

// A full disk is met where the bytes reach the system: at Close for a small file, at the Write
// that fills the chunk (with write-behind, at one of the next Writes that fill one), and at once
// for a text larger than the chunk.
class FileSystemObjectOnAFullDisk : public ::testing::TestWithParam<std::int32_t> {
protected:
    // Declared before stream_ because members are initialized in order: the limit has to be in
    // force when the stream opens its file, and it stays until the stream is destroyed.
    ThreadLimitOverride threads_{GetParam()};
    // The file system object is a temporary that goes at the end of this initializer; the stream
    // is used without it.
    ComPtr<ITextStream> stream_ = NewFileSystemObject()->CreateTextFile("/dev/full", true);
};

INSTANTIATE_TEST_SUITE_P(Writing, FileSystemObjectOnAFullDisk, ::testing::Values(kCallingThreadOnly, kWithWriteBehind),
                         [](const auto& test) { return WritingName(test.param); });

TEST_P(FileSystemObjectOnAFullDisk, SmallFileFailsAtClose) {
    stream_->Write("one line\n");
    const std::optional<platform::ComError> error = support::RaisedError([&] { stream_->Close(); });
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->Number(), 61);
    EXPECT_EQ(error->Description(), "Disk full");
}

TEST_P(FileSystemObjectOnAFullDisk, WriteThatFillsTheChunkFails) {
    // The number of chunks that can fill up before the failure has to show: one on the calling
    // thread, and kChunksBehind more when chunks are written behind it.
    const std::size_t chunks = GetParam() == kCallingThreadOnly ? 1 : 1 + WriteBehind::kChunksBehind;
    const std::string line(1000, 'x');
    std::int32_t number = 0;
    std::size_t written = 0;
    // The bound ends the loop when no Write fails; number is then still 0 and the check below
    // reports it.
    while (number == 0 && written <= chunks * BufferedFile::kDefaultChunkSize) {
        number = RaisedErrorNumber([&] { stream_->Write(line); });
        // The failing line is counted too. With a chunk of 2500 bytes, say, two lines would fit
        // and the third would fail with written at 3000, so a failure before the chunk is full
        // breaks the last check.
        written += line.size();
    }
    EXPECT_EQ(number, 61);
    EXPECT_GT(written, BufferedFile::kDefaultChunkSize);
}

TEST_P(FileSystemObjectOnAFullDisk, TextLargerThanTheChunkFailsAtOnce) {
    // One byte over the chunk size is the smallest text that cannot wait in a chunk, so both ways
    // of writing raise the error in this same call.
    EXPECT_EQ(RaisedErrorNumber([&] { stream_->Write(std::string(BufferedFile::kDefaultChunkSize + 1, 'x')); }), 61);
}

}  // namespace
}  // namespace platform
