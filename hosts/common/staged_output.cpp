#include "hosts/common/staged_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>

#include "platform/com/com_error.h"
#include "platform/runtime/host_path.h"

namespace host {
namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::string_view kTemporaryMark = ".tallowmere-";
constexpr std::size_t kRandomLetters = 6;

std::string ErrnoText(int error) { return std::strerror(error); }

struct FileStatus {
    struct stat status {};
    bool found = false;
};

FileStatus StatusOf(const std::string& path) {
    FileStatus file;
    file.found = !path.empty() && ::stat(path.c_str(), &file.status) == 0;
    return file;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder part of a path, with its separator ("", "dir/", "/"), and the name after it.
std::pair<std::string, std::string> SplitFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The path a path leads to through symbolic links, followed one by one as the system follows
// them, so that a link to nothing leads to the file it names. Raises ExportRefused for a loop.
std::string ThroughLinks(const std::string& given, std::string path) {
    constexpr int kMostLinks = 40;
    for (int followed = 0; followed < kMostLinks; ++followed) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
        std::array<char, PATH_MAX> target{};
        const ssize_t size = ::readlink(path.c_str(), target.data(), target.size() - 1);
        if (size <= 0) return path;
        const std::string next(target.data(), static_cast<std::size_t>(size));
        path = next.front() == '/' ? next : SplitFolder(path).first + next;
    }
    throw ExportRefused("cannot write " + given + ": " + ErrnoText(ELOOP));
}

std::string RandomLetters(std::mt19937_64& random) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string letters;
    for (std::size_t i = 0; i < kRandomLetters; ++i) letters += kLetters[pick(random)];
    return letters;
}

void CloseDescriptor(int descriptor) noexcept { static_cast<void>(::close(descriptor)); }

// The watch's hold for as long as it lives.
class Held {
public:
    explicit Held(AsideFileWatch& watch) noexcept : watch_(watch) { watch_.Hold(); }
    ~Held() { watch_.Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    AsideFileWatch& watch_;
};

}  // namespace

StagedOutput::StagedOutput(const std::string& input, std::string output, bool overwrite, AsideFileWatch& watch)
    : watch_(watch), output_(std::move(output)), overwrite_(overwrite) {
    try {
        target_ = ThroughLinks(output_, platform::ResolveHostPath(output_));
    } catch (const platform::ComError&) {
        reachable_ = false;  // no file of this system: the export finds and reports it
        return;
    }
    const std::string name = SplitFolder(target_).second;
    if (name.empty() || name == "." || name == "..") throw ExportRefused(output_ + " names a folder, not a file");
    const FileStatus existing = StatusOf(target_);
    if (!existing.found) return;
    const FileStatus read = StatusOf(input);
    if (read.found && SameFile(read.status, existing.status)) {
        throw ExportRefused("OUTPUT " + output_ + " is the same file as INPUT " + input +
                            "; the export would destroy its own input");
    }
    if (!overwrite_) throw ExportRefused(output_ + " exists already; add --overwrite to replace it");
    if (S_ISDIR(existing.status.st_mode)) throw ExportRefused(output_ + " is a folder; name a file to write");
    if (!S_ISREG(existing.status.st_mode)) {
        throw ExportRefused(output_ +
                            " is not a regular file (a device, pipe or socket); the command writes files only");
    }
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        throw ExportRefused("cannot replace " + output_ + ": " + ErrnoText(errno));
    }
    existing_mode_ = existing.status.st_mode & 07777;
    existing_owner_ = existing.status.st_uid;
    existing_group_ = existing.status.st_gid;
    existing_device_ = existing.status.st_dev;
    existing_inode_ = existing.status.st_ino;
}

StagedOutput::~StagedOutput() { Discard(); }

void StagedOutput::CheckNotRead(const std::vector<std::string>& files, const std::string& input) const {
    if (!existing_mode_) return;
    for (const std::string& file : files) {
        const FileStatus read = StatusOf(file);
        if (read.found && read.status.st_dev == existing_device_ && read.status.st_ino == existing_inode_) {
            throw ExportRefused("OUTPUT " + output_ + " is one of the files GDAL reads for INPUT " + input +
                                "; the export would destroy its own input");
        }
    }
}

std::string StagedOutput::CreateTemporary() {
    if (!reachable_) return output_;
    auto [folder, name] = SplitFolder(target_);
    // The temporary name is hidden, and cut so that it stays a name the file system takes.
    const std::size_t room = kNameMax - 1 - kTemporaryMark.size() - kRandomLetters;
    if (name.size() > room) name.resize(room);
    std::mt19937_64 random(std::random_device{}());
    const Held held(watch_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = folder + "." + name + std::string(kTemporaryMark) + RandomLetters(random);
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            descriptor_ = descriptor;
            temporary_ = std::move(path);
            creation_error_ = 0;
            watch_.Track(temporary_);
            return temporary_;
        }
        creation_error_ = errno;
        if (creation_error_ != EEXIST && creation_error_ != EINTR) return path;
    }
    return folder + "." + name + std::string(kTemporaryMark) + RandomLetters(random);
}

void StagedOutput::Commit() {
    if (descriptor_ < 0) throw ExportRefused("the export wrote no file of the command's own for " + output_);
    const Held held(watch_);
    if (existing_mode_) {
        // Owner and group first: changing them clears the set-user-ID and set-group-ID bits.
        if (::fchown(descriptor_, existing_owner_, existing_group_) != 0) {
            static_cast<void>(::fchown(descriptor_, static_cast<uid_t>(-1), existing_group_));
        }
        static_cast<void>(::fchmod(descriptor_, *existing_mode_));
    }
    int moved = 0;
    if (overwrite_) {
        moved = ::rename(temporary_.c_str(), target_.c_str());
    } else {
        moved = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the call: a new link is just as careful not to replace.
            moved = ::link(temporary_.c_str(), target_.c_str());
            if (moved == 0) static_cast<void>(::unlink(temporary_.c_str()));
        }
    }
    if (moved != 0) {
        const int error = errno;
        Discard();
        if (error == EEXIST) throw ExportRefused(output_ + " appeared while the export ran; it was left as it is");
        throw ExportRefused("could not put the export in place of " + output_ + ": " + ErrnoText(error));
    }
    temporary_.clear();
    watch_.Track("");
    // The export wrote and closed the file through a descriptor of its own; this one wrote nothing.
    CloseDescriptor(descriptor_);
    descriptor_ = -1;
}

void StagedOutput::Discard() noexcept {
    const Held held(watch_);
    if (!temporary_.empty()) static_cast<void>(::unlink(temporary_.c_str()));
    temporary_.clear();
    watch_.Track("");
    if (descriptor_ >= 0) CloseDescriptor(descriptor_);
    descriptor_ = -1;
}

}  // namespace host
