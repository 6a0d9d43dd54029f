/*
 * Keeps class registrations in a text file that is read in full for each query and rewritten in
 * full for each change. A change loads the records into a MemoryRegistrationStore, alters them
 * there and passes the result to Save. Save writes a temporary file and renames it over the
 * target, so a failure before the rename leaves the old file in place. System call failures become
 * ComErrors that name the path.
 */
#include "platform/com/file_registration_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/com/registration_text.h"

namespace platform {
namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

[[noreturn]] void FailReading(const std::filesystem::path& path, int error) {
    throw ComError(REGDB_E_READREGDB,
                   "The registration file " + Quoted(path) + " cannot be read: " + std::strerror(error) + ".");
}

[[noreturn]] void FailWriting(const std::filesystem::path& path, int error) {
    throw ComError(REGDB_E_WRITEREGDB,
                   "The registration file " + Quoted(path) + " cannot be written: " + std::strerror(error) + ".");
}

// The file's whole text, or nothing when there is no such file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file counts as empty. Treating another failure, such as denied
        // permission, the same way would let the next Register replace existing records with just
        // the new one.
        if (errno == ENOENT) return std::nullopt;
        FailReading(path, errno);
    }
    std::string text;
    char chunk[8192];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            FailReading(path, error);
        }
        if (got == 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    if (::close(fd) != 0) FailReading(path, errno);
    return text;
}

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
    // Extending the target's own path keeps both files in one directory, as rename cannot cross
    // file systems. mkstemp replaces the X characters inside name_, which later calls then use.
    explicit TemporaryFile(const std::filesystem::path& target) : name_(target.string() + ".XXXXXX") {
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0) FailWriting(target, errno);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Writes all of `text`, flushes it to the disk and closes the file; the error number on failure.
    int WriteAndClose(std::string_view text, mode_t mode) {
        // mkstemp creates a file that only its owner can access, so the wanted mode has to be set
        // explicitly.
        if (::fchmod(fd_, mode) != 0) return errno;
        while (!text.empty()) {
            const ssize_t put = ::write(fd_, text.data(), text.size());
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            // A write may take only part of the text: if 4096 of 10000 bytes go out, the loop
            // continues with the remaining 5904.
            text.remove_prefix(static_cast<std::size_t>(put));
        }
        // The contents must reach the disk before the rename, or a crash could leave the target
        // name on incomplete data.
        if (::fsync(fd_) != 0) return errno;
        // Cleared before closing so that the destructor doesn't close the descriptor again, even
        // when close reports an error.
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) != 0 ? errno : 0;
    }

    int RenameTo(const std::filesystem::path& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
        // From here the temporary name is gone, and the destructor must not unlink it.
        renamed_ = true;
        return 0;
    }

private:
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

// The permissions the file keeps when it is replaced, or the usual ones for a new file.
mode_t ModeFor(const std::filesystem::path& path) {
    struct stat status {};
    // The mask drops the file type bits: 0100640 becomes 0640.
    if (::stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
    return 0644;
}

}  // namespace

FileRegistrationStore::FileRegistrationStore(std::filesystem::path path) : path_(std::move(path)) {}

std::vector<ClassRegistration> FileRegistrationStore::Records() const {
    const std::optional<std::string> text = ReadWholeFile(path_);
    if (!text) return {};
    return ParseRegistrationText(*text, path_.string());
}

void FileRegistrationStore::Register(const ClassRegistration& record) {
    // An unreadable or malformed file throws here, before Save, and so is not overwritten.
    MemoryRegistrationStore changed(Records());
    changed.Register(record);
    Save(changed.Records());
}

void FileRegistrationStore::Unregister(const GUID& clsid) {
    const std::vector<ClassRegistration> before = Records();
    MemoryRegistrationStore changed(before);
    changed.Unregister(clsid);
    const std::vector<ClassRegistration> after = changed.Records();
    // Removing an unknown class writes nothing, and so doesn't create a missing file either.
    if (after != before) Save(after);
}

void FileRegistrationStore::Save(const std::vector<ClassRegistration>& records) const {
    TemporaryFile temporary(path_);
    if (const int error = temporary.WriteAndClose(RegistrationText(records), ModeFor(path_)); error != 0) {
        FailWriting(path_, error);
    }
    if (const int error = temporary.RenameTo(path_); error != 0) FailWriting(path_, error);
}

}  // namespace platform
