#include "hosts/common/staged_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <random>
#include <tuple>

namespace host {
namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::string_view kTemporaryMark = ".tallowmere-";
constexpr std::size_t kRandomLetters = 6;
constexpr mode_t kAsideMode = 0600;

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

// The process's umask, read without changing it where the system tells it (changing it, even
// for a moment, would touch files other threads create meanwhile).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8)) & 0777;
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::string RandomLetters(std::mt19937_64& random) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string letters;
    for (std::size_t i = 0; i < kRandomLetters; ++i) letters += kLetters[pick(random)];
    return letters;
}

void CloseDescriptor(int& descriptor) noexcept {
    if (descriptor >= 0) static_cast<void>(::close(descriptor));
    descriptor = -1;
}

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
    target_ = ThroughLinks(output_, output_);
    std::tie(folder_, name_) = SplitFolder(target_);
    if (name_.empty() || name_ == "." || name_ == "..") throw ExportRefused(output_ + " names a folder, not a file");
    new_file_mode_ = 0666 & ~CurrentUmask();
    const FileStatus existing = StatusOf(target_);
    if (!existing.found) {
        const long longest = ::pathconf(folder_.empty() ? "." : folder_.c_str(), _PC_NAME_MAX);
        const std::size_t most = longest > 0 ? static_cast<std::size_t>(longest) : kNameMax;
        if (name_.size() > most) throw ExportRefused("cannot write " + output_ + ": " + ErrnoText(ENAMETOOLONG));
        return;
    }
    const FileStatus read = StatusOf(input);
    if (read.found && SameFile(read.status, existing.status)) {
        throw ExportRefused("OUTPUT " + output_ + " is the same file as INPUT " + input +
                            "; the export would destroy its own input");
    }
    if (S_ISDIR(existing.status.st_mode)) throw ExportRefused(output_ + " is a folder; name a file to write");
    if (!S_ISREG(existing.status.st_mode)) {
        throw ExportRefused(output_ +
                            " is not a regular file (a device, pipe or socket); the exports write files only");
    }
    if (!overwrite_) throw ExportRefused(output_ + " exists already; add --overwrite to replace it");
    // Mode bits that let no one write the file refuse root too, who passes every permission.
    if ((existing.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        throw ExportRefused("cannot replace " + output_ + ": " + ErrnoText(EACCES));
    }
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        throw ExportRefused("cannot replace " + output_ + ": " + ErrnoText(errno));
    }
    existing_mode_ = existing.status.st_mode & 07777;
    existing_owner_ = existing.status.st_uid;
    existing_group_ = existing.status.st_gid;
    existing_device_ = existing.status.st_dev;
    existing_inode_ = existing.status.st_ino;
    existing_links_ = existing.status.st_nlink;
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

std::vector<std::string> StagedOutput::Warnings() const {
    std::vector<std::string> warnings;
    if (existing_mode_ && existing_links_ > 1) {
        warnings.push_back(output_ + " has " + std::to_string(existing_links_ - 1) +
                           " other name(s) (hard links); the export replaces this name only, the others keep the "
                           "earlier file");
    }
    return warnings;
}

std::string StagedOutput::CreateTemporary() {
    std::string name = name_;
    // The temporary name is hidden, and cut so that it stays a name the file system takes.
    const std::size_t room = kNameMax - 1 - kTemporaryMark.size() - kRandomLetters;
    if (name.size() > room) name.resize(room);
    std::mt19937_64 random(std::random_device{}());
    const auto aside_name = [&] { return "." + name + std::string(kTemporaryMark) + RandomLetters(random); };
    // What the export is given when no file could be made: a path in the same place, which
    // fails as the creation did.
    const auto not_made = [&](const std::string& tried) { return (folder_.empty() ? "./" : folder_) + tried; };

    const Held held(watch_);
    // The folder by a descriptor of its own, so that every later step on the file aside happens in
    // this folder, whatever its path comes to lead to; a path descriptor, which a folder that may
    // be written but not listed gives too.
    if (folder_descriptor_ < 0) {
        folder_descriptor_ = ::open(folder_.empty() ? "." : folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (folder_descriptor_ < 0) {
        creation_error_ = errno;
        return not_made(aside_name());
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tried = aside_name();
        const int descriptor = ::openat(folder_descriptor_, tried.c_str(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, kAsideMode);
        if (descriptor < 0) {
            creation_error_ = errno;
            if (creation_error_ != EEXIST && creation_error_ != EINTR) return not_made(tried);
            continue;
        }
        struct stat created {};
        static_cast<void>(::fstat(descriptor, &created));
        descriptor_ = descriptor;
        device_ = created.st_dev;
        inode_ = created.st_ino;
        // The umask may have taken bits the owner needs; no one else gets any.
        static_cast<void>(::fchmod(descriptor_, kAsideMode));
        temporary_name_ = std::move(tried);
        temporary_ = folder_ + temporary_name_;
        creation_error_ = 0;
        watch_.Track(temporary_);
        ProbePlacing();
        // The export writes through the descriptor's own file, whatever lies under its name.
        const std::string own = "/proc/self/fd/" + std::to_string(descriptor_);
        const FileStatus through = StatusOf(own);
        if (through.found && through.status.st_dev == device_ && through.status.st_ino == inode_) return own;
        return not_made(temporary_name_);
    }
    return not_made(aside_name());
}

// Finds how the file aside goes into place: a no-replace rename where OUTPUT must not be
// replaced, tried now on a second name of the file's own, else a new link and the old name
// removed, else (a file system with neither) a plain rename, which is checked just before.
void StagedOutput::ProbePlacing() {
    if (overwrite_) {
        placing_ = Placing::Replace;
        return;
    }
    std::mt19937_64 random(std::random_device{}());
    const std::string probe =
        temporary_name_.substr(0, temporary_name_.size() - kRandomLetters) + RandomLetters(random);
    if (::renameat2(folder_descriptor_, temporary_name_.c_str(), folder_descriptor_, probe.c_str(), RENAME_NOREPLACE) ==
        0) {
        placing_ = Placing::NoReplaceRename;
        temporary_name_ = probe;
        temporary_ = folder_ + temporary_name_;
        watch_.Track(temporary_);
        return;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        placing_ = Placing::NoReplaceRename;  // it fails at the end as it failed now, and says why
        return;
    }
    if (::linkat(folder_descriptor_, temporary_name_.c_str(), folder_descriptor_, probe.c_str(), 0) == 0) {
        static_cast<void>(::unlinkat(folder_descriptor_, probe.c_str(), 0));
        placing_ = Placing::NewLink;
        return;
    }
    placing_ = Placing::PlainRename;
}

bool StagedOutput::StillOurs(const std::string& name) const noexcept {
    struct stat now {};
    return folder_descriptor_ >= 0 && !name.empty() &&
           ::fstatat(folder_descriptor_, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == device_ &&
           now.st_ino == inode_;
}

int StagedOutput::WriteError(bool out_of_room) const noexcept {
    if (creation_error_ != 0) return creation_error_;
    if (descriptor_ < 0) return 0;
    struct statvfs space {};
    if (::fstatvfs(descriptor_, &space) != 0) return 0;
    if ((space.f_flag & ST_RDONLY) != 0) return EROFS;
    if (!out_of_room) return 0;
    if ((::geteuid() == 0 ? space.f_bfree : space.f_bavail) == 0) return ENOSPC;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return EFBIG;
    return 0;
}

// Copies the extended attributes of the file being replaced (access lists among them) onto the
// file aside, as far as the user may set them; the rest are not kept.
void StagedOutput::KeepAttributesOfReplaced() const noexcept {
    const ssize_t size = ::llistxattr(target_.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t listed = ::llistxattr(target_.c_str(), names.data(), names.size());
    if (listed <= 0) return;
    names.resize(static_cast<std::size_t>(listed));
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string attribute = names.c_str() + at;
        at += attribute.size() + 1;
        const ssize_t length = ::lgetxattr(target_.c_str(), attribute.c_str(), nullptr, 0);
        if (length < 0) continue;
        value.assign(static_cast<std::size_t>(length), '\0');
        const ssize_t got = ::lgetxattr(target_.c_str(), attribute.c_str(), value.data(), value.size());
        if (got < 0) continue;
        static_cast<void>(::fsetxattr(descriptor_, attribute.c_str(), value.data(), static_cast<std::size_t>(got), 0));
    }
}

void StagedOutput::Commit() {
    if (descriptor_ < 0) throw ExportRefused("the export wrote no file of the command's own for " + output_);
    const Held held(watch_);
    if (!StillOurs(temporary_name_)) {
        // What lies under the name now is someone else's: it is left alone.
        temporary_name_.clear();
        Discard();
        throw ExportRefused("the file written aside for " + output_ + " was moved or replaced while the export ran; " +
                            output_ + " was left as it was");
    }
    if (existing_mode_) {
        // Owner and group first: changing them clears the set-user-ID and set-group-ID bits.
        if (::fchown(descriptor_, existing_owner_, existing_group_) != 0) {
            static_cast<void>(::fchown(descriptor_, static_cast<uid_t>(-1), existing_group_));
        }
        static_cast<void>(::fchmod(descriptor_, *existing_mode_));
        KeepAttributesOfReplaced();
    } else {
        static_cast<void>(::fchmod(descriptor_, new_file_mode_));
    }
    const char* from = temporary_name_.c_str();
    const char* to = name_.c_str();
    const int folder = folder_descriptor_;
    int moved = 0;
    switch (placing_) {
        case Placing::Replace: moved = ::renameat(folder, from, folder, to); break;
        case Placing::NoReplaceRename: moved = ::renameat2(folder, from, folder, to, RENAME_NOREPLACE); break;
        case Placing::NewLink:
            moved = ::linkat(folder, from, folder, to, 0);
            if (moved == 0) static_cast<void>(::unlinkat(folder, from, 0));
            break;
        case Placing::PlainRename: {
            struct stat there {};
            if (::fstatat(folder, to, &there, AT_SYMLINK_NOFOLLOW) == 0) {
                errno = EEXIST;
                moved = -1;
            } else {
                moved = ::renameat(folder, from, folder, to);
            }
            break;
        }
    }
    if (moved != 0) {
        const int error = errno;
        Discard();
        if (error == EEXIST) throw ExportRefused(output_ + " appeared while the export ran; it was left as it is");
        throw ExportRefused("could not put the export in place of " + output_ + ": " + ErrnoText(error));
    }
    temporary_.clear();
    temporary_name_.clear();
    watch_.Track("");
    CloseDescriptor(descriptor_);
    CloseDescriptor(folder_descriptor_);
}

void StagedOutput::Discard() noexcept {
    const Held held(watch_);
    if (StillOurs(temporary_name_)) static_cast<void>(::unlinkat(folder_descriptor_, temporary_name_.c_str(), 0));
    temporary_.clear();
    temporary_name_.clear();
    watch_.Track("");
    CloseDescriptor(descriptor_);
    CloseDescriptor(folder_descriptor_);
}

}  // namespace host
