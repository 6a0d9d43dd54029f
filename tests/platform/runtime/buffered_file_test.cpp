#include "platform/runtime/buffered_file.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/com/com_error.h"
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

constexpr const char* kFullDisk = "/dev/full";

class BufferedFileTest : public ::testing::Test {
protected:
    ScratchTmpdir temp_;
};

// Texts that straddle every chunk size below: characters of two and three bytes, texts longer
// than a chunk, line ends that come apart from their text; each written on the calling thread and
// with write-behind.
class BufferedFileChunks : public BufferedFileTest,
                           public ::testing::WithParamInterface<std::tuple<std::size_t, std::int32_t>> {
protected:
    ThreadLimitOverride threads_{std::get<1>(GetParam())};
};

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
    BufferedFile file(path, BufferedFile::Existing::kReplace, std::get<0>(GetParam()));
    for (const Piece& piece : pieces) file.WriteText(piece.utf8, piece.line_end);
    file.Close();
    EXPECT_EQ(FileBytes(path), "#TITLE\r\ncaf\xE9\r\n\r\n\x80?" + std::string(40, 'x') + "\xE9\n-2 \r\ntail");
}

INSTANTIATE_TEST_SUITE_P(ChunkSizes, BufferedFileChunks,
                         ::testing::Combine(::testing::Values(1, 2, 3, 7, 8, 16, 64, BufferedFile::kDefaultChunkSize),
                                            ::testing::Values(kCallingThreadOnly, kWithWriteBehind)),
                         [](const auto& test) {
                             return std::to_string(std::get<0>(test.param)) + "_" +
                                    WritingName(std::get<1>(test.param));
                         });

// The lines of a large export: some with a character of two bytes, some longer than a small chunk.
std::string ManyChunksLine(int number, std::string_view e_acute) {
    std::string line = "row " + std::to_string(number);
    if (number % 7 == 0) line += " caf" + std::string(e_acute);
    if (number % 1000 == 999) line += std::string(150, 'x');
    return line;
}

TEST_F(BufferedFileTest, TextOfManyChunksGivesTheSameBytesWithAndWithoutWriteBehind) {
    struct Text {
        std::size_t chunk_size;
        int lines;
    };
    for (const Text text : {Text{100, 20'000}, Text{BufferedFile::kDefaultChunkSize, 800'000}}) {
        std::string expected;
        for (int number = 0; number < text.lines; ++number) expected += ManyChunksLine(number, "\xE9") + "\r\n";
        ASSERT_GT(expected.size(), 8 * text.chunk_size);
        for (const std::int32_t thread_limit : {kCallingThreadOnly, kWithWriteBehind}) {
            SCOPED_TRACE(WritingName(thread_limit) + " with chunks of " + std::to_string(text.chunk_size));
            const ThreadLimitOverride threads(thread_limit);
            const std::string path = temp_.File(WritingName(thread_limit) + ".dat");
            BufferedFile file(path, BufferedFile::Existing::kReplace, text.chunk_size);
            for (int number = 0; number < text.lines; ++number) {
                file.WriteText(ManyChunksLine(number, "\xC3\xA9"), "\r\n");
            }
            file.Close();
            const std::string bytes = FileBytes(path);
            ASSERT_EQ(bytes.size(), expected.size());
            const auto difference = std::mismatch(bytes.begin(), bytes.end(), expected.begin()).first;
            EXPECT_EQ(difference, bytes.end()) << "first difference at byte " << difference - bytes.begin();
        }
    }
}

TEST_F(BufferedFileTest, ReplacingEmptiesAnExistingFile) {
    // An empty file is opened without being truncated, one with bytes is emptied: either way it
    // ends holding exactly the new bytes.
    for (const std::string old : {"an older and longer content\r\n", ""}) {
        const std::string path = temp_.File("old.dat");
        WriteFile(path, old);
        BufferedFile file(path, BufferedFile::Existing::kReplace);
        file.WriteText("new");
        file.Close();
        EXPECT_EQ(FileBytes(path), "new") << "old content: \"" << old << '"';
    }
}

TEST_F(BufferedFileTest, RefusingLeavesAnExistingFileAlone) {
    const std::string path = temp_.File("old.dat");
    WriteFile(path, "kept");
    EXPECT_EQ(RaisedErrorNumber([&] { BufferedFile file(path, BufferedFile::Existing::kRefuse); }), kFileAlreadyExists);
    EXPECT_EQ(FileBytes(path), "kept");
}

TEST_F(BufferedFileTest, OpeningFailuresRaiseTheirFileErrors) {
    const std::string folder = temp_.File("folder");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(
        RaisedErrorNumber([&] { BufferedFile file(temp_.File("missing/x.dat"), BufferedFile::Existing::kReplace); }),
        kPathNotFound);
    EXPECT_EQ(RaisedErrorNumber([&] { BufferedFile file(folder, BufferedFile::Existing::kReplace); }),
              kPathFileAccessError);
    EXPECT_EQ(RaisedErrorNumber([&] { BufferedFile file("", BufferedFile::Existing::kReplace); }), kPathNotFound);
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
    EXPECT_EQ(RaisedErrorNumber([&] { file.WriteText("late"); }), kBadFileNameOrNumber);
    EXPECT_EQ(RaisedErrorNumber([&] { file.Flush(); }), kBadFileNameOrNumber);
    EXPECT_EQ(RaisedErrorNumber([&] { file.Close(); }), 0);
}

// A full disk fails every write. On the calling thread the write that fills the chunk meets it;
// with write-behind a later call does, and Close at the latest.
class BufferedFileOnAFullDisk : public ::testing::TestWithParam<std::int32_t> {
protected:
    bool WritesBehind() const { return GetParam() != kCallingThreadOnly; }

    ThreadLimitOverride threads_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Writing, BufferedFileOnAFullDisk, ::testing::Values(kCallingThreadOnly, kWithWriteBehind),
                         [](const auto& test) { return WritingName(test.param); });

TEST_P(BufferedFileOnAFullDisk, SmallTextFailsAtClose) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace);
    EXPECT_EQ(RaisedErrorNumber([&] { file.WriteText("a line", "\r\n"); }), 0);
    EXPECT_EQ(RaisedErrorNumber([&] { file.Close(); }), kDiskFull);
    EXPECT_FALSE(file.IsOpen());
}

TEST_P(BufferedFileOnAFullDisk, FailureAtFlushIsMetAgainAtClose) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace);
    file.WriteText("a line");
    EXPECT_EQ(RaisedErrorNumber([&] { file.Flush(); }), kDiskFull);
    EXPECT_EQ(RaisedErrorNumber([&] { file.Close(); }), kDiskFull);
}

TEST_P(BufferedFileOnAFullDisk, WriteThatFillsTheChunkFailsAndSoDoesEveryCallAfterIt) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace, 16);
    // Each text fills the chunk that the one before it began. Behind the calling thread the first
    // chunk is written while the third text goes in, and its failure is known at the latest when
    // the writer has to give a chunk back.
    const int first_to_fail = WritesBehind() ? 3 : 2;
    const int last_to_fail = WritesBehind() ? 2 + static_cast<int>(WriteBehind::kChunksBehind) : 2;
    int writes = 0;
    std::int32_t number = 0;
    while (number == 0 && writes < 10) {
        ++writes;
        number = RaisedErrorNumber([&] { file.WriteText("0123456789"); });
    }
    EXPECT_EQ(number, kDiskFull);
    EXPECT_GE(writes, first_to_fail);
    EXPECT_LE(writes, last_to_fail);
    EXPECT_EQ(RaisedErrorNumber([&] { file.WriteText("0123456789"); }), kDiskFull);
    EXPECT_EQ(RaisedErrorNumber([&] { file.Flush(); }), kDiskFull);
    EXPECT_EQ(RaisedErrorNumber([&] { file.Close(); }), kDiskFull);
}

TEST_P(BufferedFileOnAFullDisk, CloseRaisesAFailureThatNoCallRaisedYet) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace, 16);
    file.WriteText("0123456789");
    EXPECT_EQ(RaisedErrorNumber([&] { file.WriteText("0123456789"); }), WritesBehind() ? 0 : kDiskFull);
    EXPECT_EQ(RaisedErrorNumber([&] { file.Close(); }), kDiskFull);
    EXPECT_FALSE(file.IsOpen());
}

TEST_P(BufferedFileOnAFullDisk, TextLongerThanTheChunkFailsAtOnce) {
    BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace, 16);
    EXPECT_EQ(RaisedErrorNumber([&] { file.WriteText(std::string(17, 'x')); }), kDiskFull);
}

TEST_P(BufferedFileOnAFullDisk, DestroyingAnUnclosedFileRaisesNothing) {
    EXPECT_NO_THROW({
        BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace);
        file.WriteText("lost with nobody to tell");
    });
    // Chunks still on their way, and failures met and not yet met, when the file goes.
    EXPECT_NO_THROW({
        BufferedFile file(kFullDisk, BufferedFile::Existing::kReplace, 16);
        for (int i = 0; i < 50; ++i) static_cast<void>(RaisedErrorNumber([&] { file.WriteText("0123456789"); }));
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

class BufferedFileCutShort : public BufferedFileTest, public ::testing::WithParamInterface<std::int32_t> {
protected:
    ThreadLimitOverride threads_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Writing, BufferedFileCutShort, ::testing::Values(kCallingThreadOnly, kWithWriteBehind),
                         [](const auto& test) { return WritingName(test.param); });

TEST_P(BufferedFileCutShort, WriteCutShortLeavesOnlyWholeLines) {
    const std::string path = temp_.File("cut.dat");
    {
        SizeLimit limit(25);
        BufferedFile file(path, BufferedFile::Existing::kReplace, 64);
        for (int i = 0; i < 3; ++i) file.WriteText("line of ten", "\r\n");  // 13 bytes each
        EXPECT_EQ(RaisedErrorNumber([&] { file.Flush(); }), kDiskFull);
        EXPECT_EQ(FileBytes(path), "line of ten\r\n");
        EXPECT_EQ(RaisedErrorNumber([&] { file.Close(); }), kDiskFull);
    }
    EXPECT_EQ(FileBytes(path), "line of ten\r\n");
}

// With write-behind the file ends where a chunk written behind failed, even when the system
// would take more afterwards.
TEST_F(BufferedFileTest, FailureBehindEndsTheFileAtItsLastWholeLine) {
    const ThreadLimitOverride threads(kWithWriteBehind);
    const std::string path = temp_.File("behind.dat");
    std::string seven_lines;
    for (int i = 0; i < 7; ++i) seven_lines += "line of ten\r\n";
    BufferedFile file(path, BufferedFile::Existing::kReplace, 64);  // four lines to a chunk
    {
        // The first chunk goes whole, the second is cut in its fourth line.
        SizeLimit limit(100);
        std::int32_t number = 0;
        for (int lines = 0; number == 0 && lines < 40; ++lines) {
            number = RaisedErrorNumber([&] { file.WriteText("line of ten", "\r\n"); });
        }
        EXPECT_EQ(number, kDiskFull);
        EXPECT_EQ(FileBytes(path), seven_lines);
    }
    EXPECT_EQ(RaisedErrorNumber([&] { file.WriteText(std::string(100, 'x'), "\r\n"); }), kDiskFull);
    for (int i = 0; i < 10; ++i) static_cast<void>(RaisedErrorNumber([&] { file.WriteText("line of ten", "\r\n"); }));
    EXPECT_EQ(RaisedErrorNumber([&] { file.Flush(); }), kDiskFull);
    EXPECT_EQ(RaisedErrorNumber([&] { file.Close(); }), kDiskFull);
    EXPECT_EQ(FileBytes(path), seven_lines);
}

std::atomic<bool> g_usr1_handled{false};
std::atomic<pthread_t> g_usr1_thread{};
static_assert(std::atomic<pthread_t>::is_always_lock_free, "the handler below may not take a lock");

extern "C" void NoteUsr1(int) {
    g_usr1_thread.store(pthread_self());
    g_usr1_handled.store(true);
}

// A signal for the process is the calling thread's as when it writes alone: while that thread
// holds the signal back, the signal waits instead of going to the writer thread.
TEST_F(BufferedFileTest, SignalForTheProcessWaitsForTheCallingThread) {
    const ThreadLimitOverride threads(kWithWriteBehind);
    struct sigaction handler {};
    handler.sa_handler = NoteUsr1;
    sigemptyset(&handler.sa_mask);
    struct sigaction handler_before {};
    ASSERT_EQ(sigaction(SIGUSR1, &handler, &handler_before), 0);
    // The file's thread starts before this thread holds the signal back: it does not inherit that.
    BufferedFile file(temp_.File("signal.dat"), BufferedFile::Existing::kReplace, 16);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigset_t mask_before;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &mask_before), 0);
    file.WriteText("first", "\n");
    ASSERT_EQ(kill(getpid(), SIGUSR1), 0);
    // The writer wakes for this chunk after the signal came: had it taken the signal, it would have
    // handled it before writing.
    file.WriteText("second", "\n");
    file.Flush();
    EXPECT_FALSE(g_usr1_handled.load());
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &mask_before, nullptr), 0);
    EXPECT_TRUE(g_usr1_handled.load());
    EXPECT_TRUE(pthread_equal(g_usr1_thread.load(), pthread_self()));
    file.Close();
    ASSERT_EQ(sigaction(SIGUSR1, &handler_before, nullptr), 0);
}

}  // namespace
}  // namespace platform
