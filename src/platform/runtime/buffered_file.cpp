#include "platform/runtime/buffered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windows1252.h"
#include "platform/runtime/write_behind.h"

namespace platform {
namespace {

// Writes `size` bytes, going on after short writes and interruptions. Gives 0, or the errno of
// the failure; `done` counts the bytes written either way.
int WriteAll(int descriptor, const char* data, std::size_t size, std::size_t& done) noexcept {
    done = 0;
    while (done < size) {
        const ssize_t n = ::write(descriptor, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}

// Closes the descriptor; gives 0 or the errno of the failure. An interrupted close has closed
// the descriptor all the same and is no failure.
int CloseDescriptor(int descriptor) noexcept {
    if (::close(descriptor) == 0 || errno == EINTR) return 0;
    return errno;
}

// Opens the file to write from its start. An existing regular file that holds bytes is emptied
// here rather than by O_TRUNC: on some file systems (ext4) truncating a file, even an empty one
// that was just created, makes its close wait until everything written since is on the disk.
// Gives the descriptor, or -1 with errno set; `regular` tells whether it is a regular file.
int OpenForWriting(const std::string& path, BufferedFile::Existing existing, bool& regular) noexcept {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (existing == BufferedFile::Existing::kRefuse ? O_EXCL : 0);
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return -1;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        static_cast<void>(CloseDescriptor(descriptor));
        errno = error;
        return -1;
    }
    regular = S_ISREG(status.st_mode);
    if (regular && status.st_size > 0) {
        int result = 0;
        do {
            result = ::ftruncate(descriptor, 0);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            static_cast<void>(CloseDescriptor(descriptor));
            errno = error;
            return -1;
        }
    }
    return descriptor;
}

}  // namespace

void BufferedFile::StartWriteback() noexcept {
    // Only asks the kernel to start writing what is dirty; a file system that cannot do that
    // loses nothing by it, so its answer is not looked at.
    if (!regular_ || written_ - writeback_from_ < static_cast<off_t>(kWritebackStep)) return;
    static_cast<void>(
        ::sync_file_range(descriptor_, writeback_from_, written_ - writeback_from_, SYNC_FILE_RANGE_WRITE));
    writeback_from_ = written_;
}

int BufferedFile::WriteLines(const char* data, std::size_t size, std::size_t& done) noexcept {
    const int error = WriteAll(descriptor_, data, size, done);
    if (error != 0 && done > 0) {
        // A line cut by the failure is taken back, so that the file holds whole lines only.
        const void* last_end = memrchr(data, '\n', done);
        const std::size_t whole =
            last_end == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(last_end) - data) + 1;
        if (whole < done && ::ftruncate(descriptor_, written_ + static_cast<off_t>(whole)) == 0 &&
            ::lseek(descriptor_, written_ + static_cast<off_t>(whole), SEEK_SET) >= 0) {
            done = whole;
        }
    }
    written_ += static_cast<off_t>(done);
    return error;
}

WriteBehind* BufferedFile::Writer() {
    if (writer_allowed_) {
        writer_allowed_ = false;
        try {
            writer_ = std::make_unique<WriteBehind>(chunk_size_, [this](const char* data, std::size_t size) noexcept {
                std::size_t done = 0;
                const int error = WriteLines(data, size, done);
                if (error == 0) StartWriteback();
                return error;
            });
        } catch (const std::system_error&) {
            // No thread to be had: the calling thread writes.
        } catch (const std::bad_alloc&) {
            // No room for the spare chunks: the calling thread writes.
        }
    }
    return writer_.get();
}

BufferedFile::BufferedFile(const std::string& path, Existing existing, std::size_t chunk_size)
    : chunk_(std::make_unique_for_overwrite<char[]>(chunk_size)),
      chunk_size_(chunk_size),
      writer_allowed_(ThreadLimit() > 1) {
    descriptor_ = OpenForWriting(path, existing, regular_);
    if (descriptor_ < 0) throw FileError(errno);
}

BufferedFile::~BufferedFile() {
    if (!IsOpen()) return;
    if (writer_ != nullptr) {
        static_cast<void>(writer_->HandOver(chunk_, used_));
        writer_.reset();  // writes what was handed over and ends the thread
    } else {
        std::size_t done = 0;
        static_cast<void>(WriteLines(chunk_.get(), used_, done));
    }
    static_cast<void>(CloseDescriptor(descriptor_));
}

void BufferedFile::ThrowClosed() { throw ComError(kBadFileNameOrNumber); }

void BufferedFile::WriteTextAfterFlush(std::string_view utf8, std::string_view line_end) {
    const bool fits_a_chunk = utf8.size() + line_end.size() <= chunk_size_;
    if (fits_a_chunk && Writer() != nullptr) {
        HandOverChunk();
    } else {
        Flush();
    }
    if (!fits_a_chunk) {
        // Flush has left nothing with the writer, so the file is this thread's until the next
        // chunk is handed over.
        std::string bytes = ToWindows1252(utf8);
        bytes += line_end;
        std::size_t done = 0;
        if (const int error = WriteLines(bytes.data(), bytes.size(), done); error != 0) {
            if (writer_ != nullptr) writer_->Fail(error);
            throw FileError(error);
        }
        return;
    }
    StoreText(utf8, line_end);
}

void BufferedFile::HandOverChunk() {
    if (const int error = writer_->HandOver(chunk_, used_); error != 0) throw FileError(error);
    used_ = 0;
}

void BufferedFile::Flush() {
    RequireOpen();
    if (writer_ != nullptr) {
        HandOverChunk();
        if (const int error = writer_->Drain(); error != 0) throw FileError(error);
        return;
    }
    std::size_t done = 0;
    const int error = WriteLines(chunk_.get(), used_, done);
    std::memmove(chunk_.get(), chunk_.get() + done, used_ - done);
    used_ -= done;
    if (error != 0) throw FileError(error);
}

void BufferedFile::Close() {
    if (!IsOpen()) return;
    int error = 0;
    if (writer_ != nullptr) {
        error = writer_->HandOver(chunk_, used_);
        if (error == 0) error = writer_->Drain();
        writer_.reset();
    } else {
        std::size_t done = 0;
        error = WriteLines(chunk_.get(), used_, done);
    }
    const int close_error = CloseDescriptor(std::exchange(descriptor_, -1));
    if (error == 0) error = close_error;
    chunk_.reset();
    used_ = 0;
    if (error != 0) throw FileError(error);
}

}  // namespace platform
