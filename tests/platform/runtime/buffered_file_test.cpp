#include "platform/runtime/buffered_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/com_error.h"
#include "tests/platform/runtime/file_test_support.h"
#include "tests/support/files.h"

namespace platform {
namespace {

using runtime_testing::RaisedError;
using support::FileBytes;
using support::ScratchTmpdir;
using support::WriteFile;

constexpr const char* kFullDisk = "/dev/full";

class BufferedFileTest : public ::testing::Test {
protected:
    ScratchTmpdir temp_;
};

// Texts that straddle every chunk size below: characters of two and three bytes, texts longer
// than a chunk, line ends that come apart from their text.
class BufferedFileChunks : public BufferedFileTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(BufferedFileChunks, FileHoldsEveryTextInOrder) {
    struct Piece {
        std::string utf8;
        std::string line_end;
    };
    const std::vector<Piece> pieces{{"#TITLE", "\r\n"},
                                    {"caf\xC3\xA9", "\r\n"},
                                    {"", "\r\n"},
                                    {"\xE2\x82\xAC\xE6\x97\xA5", ""},
                                    {std::string(40, 'x') + "\xC3\xA9", "\n"},
                                    {"-2 ", "\r\n"},
                                    {"", ""},
                                    {"tail", ""}};
    const std::string path = temp_.File("chunks.dat");
    BufferedFile file(path, BufferedFile::Existing::kReplace, GetParam());
    for (const Piece& piece : pieces) file.WriteText(piece.utf8, piece.line_end);
    file.Close();
    EXPECT_EQ(FileBytes(path), "#TITLE\r\ncaf\xE9\r\n\r\n\x80?" + std::string(40, 'x') + "\xE9\n-2 \r\ntail");
}

INSTANTIATE_TEST_SUITE_P(ChunkSizes, BufferedFileChunks,
                         ::testing::Values(1, 2, 3, 7, 8, 16, 64, BufferedFile::kDefaultChunkSize),
                         ::testing::PrintToStringParamName());

TEST_F(BufferedFileTest, ReplacingEmptiesAnExistingFile) {
    const std::string path = temp_.File("old.dat");
    WriteFile(path, "an older and longer content\r\n");
    BufferedFile file(path, BufferedFile::Existing::kReplace);
    file.WriteText("new");
    file.Close();
    EXPECT_EQ(FileBytes(path), "new");
}

TEST_F(BufferedFileTest, RefusingLeavesAnExistingFileAlone) {
    const std::string path = temp_.File("old.dat");
    WriteFile(path, "kept");
    EXPECT_EQ(RaisedError([&] { BufferedFile file(path, BufferedFile::Existing::kRefuse); }), kFileAlreadyExists);
    EXPECT_EQ(FileBytes(path), "kept");
}

TEST_F(BufferedFileTest, OpeningFailuresRaiseTheirFileErrors) {
    const std::string folder = temp_.File("folder");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(RaisedError([&] { BufferedFile file(temp_.File("missing/x.dat"), BufferedFile::Existing::kReplace); }),
              kPathNotFound);
    EXPECT_EQ(RaisedError([&] { BufferedFile file(folder, BufferedFile::Existing::kReplace); }), kPathFileAccessError);
    EXPECT_EQ(RaisedError([&] { BufferedFile file("", BufferedFile::Existing::kReplace); }), kPathNotFound);
}

TEST_F(BufferedFileTest, UnclosedFileIsWrittenOutWhenDestroyed) {
    const std::string path = temp_.File("unclosed.dat");
    {
        BufferedFile file(path, BufferedFile::Existing::kReplace);
        file.WriteText("written", "\n");
    }
    EXPECT_EQ(FileBytes(path), "written\n");
}

TEST_F(BufferedFileTest, ClosedFileRefusesWritesAndClosesOnlyOnce) {
    BufferedFile file(temp_.File("closed.dat"), BufferedFile::Existing::kReplace);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(RaisedError([&] { file.WriteText("late"); }), kBadFileNameOrNumber);
    EXPECT_EQ(RaisedError([&] { file.Flush(); }), kBadFileNameOrNumber);
    EXPECT_EQ(RaisedError([&] { file.Close(); }), 0);
}

TEST(BufferedFileOnAFullDisk, SmallTextFailsAtClose) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace);
    EXPECT_EQ(RaisedError([&] { file.WriteText("a line", "\r\n"); }), 0);
    EXPECT_EQ(RaisedError([&] { file.Close(); }), kDiskFull);
    EXPECT_FALSE(file.IsOpen());
}

TEST(BufferedFileOnAFullDisk, FailureAtFlushIsMetAgainAtClose) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace);
    file.WriteText("a line");
    EXPECT_EQ(RaisedError([&] { file.Flush(); }), kDiskFull);
    EXPECT_EQ(RaisedError([&] { file.Close(); }), kDiskFull);
}

TEST(BufferedFileOnAFullDisk, WriteThatFillsTheChunkFails) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace, 16);
    EXPECT_EQ(RaisedError([&] { file.WriteText("0123456789"); }), 0);
    EXPECT_EQ(RaisedError([&] { file.WriteText("0123456789"); }), kDiskFull);
    EXPECT_EQ(RaisedError([&] { file.Close(); }), kDiskFull);
}

TEST(BufferedFileOnAFullDisk, TextLongerThanTheChunkFailsAtOnce) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace, 16);
    EXPECT_EQ(RaisedError([&] { file.WriteText(std::string(17, 'x')); }), kDiskFull);
}

TEST(BufferedFileOnAFullDisk, DestroyingAnUnclosedFileRaisesNothing) {
    EXPECT_NO_THROW({
        BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace);
        file.WriteText("lost with nobody to tell");
    });
}

// A file-size limit makes the system take part of a chunk and then refuse the rest, as a disk that
// fills up midway does. The file keeps whole lines only, and the cut line waits for the next try.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = SIG_DFL;
};

TEST_F(BufferedFileTest, WriteCutShortLeavesOnlyWholeLines) {
    const std::string path = temp_.File("cut.dat");
    {
        SizeLimit limit(25);
        BufferedFile file(path, BufferedFile::Existing::kReplace, 64);
        for (int i = 0; i < 3; ++i) file.WriteText("line of ten", "\r\n");  // 13 bytes each
        EXPECT_EQ(RaisedError([&] { file.Flush(); }), kDiskFull);
        EXPECT_EQ(FileBytes(path), "line of ten\r\n");
        EXPECT_EQ(RaisedError([&] { file.Close(); }), kDiskFull);
    }
    EXPECT_EQ(FileBytes(path), "line of ten\r\n");
}

}  // namespace
}  // namespace platform
