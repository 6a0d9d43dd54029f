#pragma once

#include <sys/types.h>
#include <cassert>
#include <cstddef>

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/windows1252.h"

namespace platform {

class WriteBehind;

// An output file written in large chunks. Text is converted to Windows-1252 into the chunk and
// goes to the system only when the chunk is full, at Flush and at Close. When the thread limit
// (threads.h) is above 1 as the file is created, a full chunk is handed to a writer thread of
// the file's own, which writes it while the caller fills the next one (write-behind); with 1, or
// when no thread can be had, the calling thread writes it. The thread starts with the first full
// chunk, so a file that never fills one is written on the calling thread.
//
// Every failure is raised as the runtime's file error (file_error.h) by a call that meets it, and
// the file ends with the last complete line it received before the failure: a line that the
// failure cut is taken back. On the calling thread, a failure while the chunk is written out
// leaves the unwritten bytes in the chunk, so that a later call meets (and raises) the failure
// again instead of losing it. With write-behind, the failure of a chunk written behind is raised
// on the calling thread by the next call that goes to the system after it (a WriteText that fills
// the chunk, Flush or Close) and by every one after that; nothing handed over or written after
// the failure reaches the file.
//
// The writer thread asks the kernel to start writing a regular file's pages out each time
// another kWritebackStep bytes have reached the file, so that the disk works while the export
// does and closing the file, or renaming it over another, finds little left to do.
class BufferedFile {
public:
    enum class Existing { kReplace, kRefuse };
    static constexpr std::size_t kDefaultChunkSize = std::size_t{1} << 20;
    static constexpr std::size_t kWritebackStep = std::size_t{8} << 20;

    // Creates the file at the system path `path`. An existing file is emptied (kReplace) or
    // raises 58 "File already exists" (kRefuse); one that holds no bytes is opened as it is,
    // without truncating it.
    BufferedFile(const std::string& path, Existing existing, std::size_t chunk_size = kDefaultChunkSize);
    // Writes out what is buffered, waits for the writer thread and closes the file; failures are
    // dropped, since nobody is left to hear of them. Close first to hear of them.
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // Appends `utf8` converted to Windows-1252, then `line_end` byte for byte. Nothing of them is
    // appended when writing out (or handing over) the chunk before them fails; a text longer than
    // the chunk is written at once, after everything before it, and may leave a part of itself in
    // the file when that fails. A closed file raises 52 "Bad file name or number".
    void WriteText(std::string_view utf8, std::string_view line_end = {}) {
        RequireOpen();
        // The converted text is at most as long as the UTF-8 text.
        if (utf8.size() + line_end.size() > chunk_size_ - used_) [[unlikely]] {
            WriteTextAfterFlush(utf8, line_end);
        } else {
            StoreText(utf8, line_end);
        }
    }
    // Writes out what is buffered; with write-behind, waits until the writer has written it all.
    void Flush();
    // Writes out what is buffered, waits for the writer thread and closes the file, which is
    // closed afterwards even when that fails. Closing a closed file does nothing.
    void Close();

    bool IsOpen() const noexcept { return descriptor_ >= 0; }

private:
    void RequireOpen() const {
        if (!IsOpen()) [[unlikely]]
            ThrowClosed();
    }
    [[noreturn]] static void ThrowClosed();
    // Appends to the chunk, which has room for them, `utf8` converted and `line_end`.
    void StoreText(std::string_view utf8, std::string_view line_end) noexcept {
        assert(utf8.size() + line_end.size() <= chunk_size_ - used_);
        char* at = chunk_.get() + used_;
        at += EncodeWindows1252(utf8, at);
        // A line end is a byte or two, stored one by one rather than through a call.
        for (const char c : line_end) *at++ = c;
        used_ = static_cast<std::size_t>(at - chunk_.get());
    }
    void WriteTextAfterFlush(std::string_view utf8, std::string_view line_end);
    // Hands the chunk to the writer thread and goes on with an empty one.
    void HandOverChunk();
    // The writer thread, started at the first call when the thread limit allowed one as the file
    // was created and a thread can be had; else none, and the calling thread writes.
    WriteBehind* Writer();
    // Writes `size` bytes of `data`, and gives 0 or the errno of a failure. After a failure the
    // file ends with the last complete line it received, and `done` counts the bytes that stay.
    int WriteLines(const char* data, std::size_t size, std::size_t& done) noexcept;
    // Starts the kernel's writeback of what reached the file since the last start, once that is
    // kWritebackStep bytes or more.
    void StartWriteback() noexcept;

    std::unique_ptr<char[]> chunk_;
    std::size_t chunk_size_;
    std::size_t used_ = 0;
    int descriptor_ = -1;
    off_t written_ = 0;         // bytes in the file
    off_t writeback_from_ = 0;  // where the next writeback starts; the writer thread's
    bool regular_ = false;      // a regular file, not a device or a pipe
    // The thread that writes full chunks, with write-behind: it calls WriteLines, and the calling
    // thread touches the file itself only while nothing is handed over.
    std::unique_ptr<WriteBehind> writer_;
    bool writer_allowed_;  // and not yet started
};

}  // namespace platform
