#pragma once

#include <sys/types.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// Why an export may not start or its file may not be put in place, in one line for the user.
class ExportRefused : public std::runtime_error {
public:
    explicit ExportRefused(const std::string& message) : std::runtime_error(message) {}
};

// Told of the file an export writes aside, for a door that can be ended abruptly (by a signal)
// and must then remove it. By default nothing is held and nothing tracked.
class AsideFileWatch {
public:
    virtual ~AsideFileWatch() = default;
    // Hold holds back what could end the door abruptly until the matching Release, so that
    // creating the file and noting its name, or moving it into place and forgetting it, are whole
    // steps. Pairs nest.
    virtual void Hold() noexcept {}
    virtual void Release() noexcept {}
    // The aside file is now `path` (empty: none); called only while held.
    virtual void Track(const std::string& /*path*/) noexcept {}
};

// Where one export writes, so that OUTPUT is never lost: a new file of its own beside OUTPUT (in
// the same folder, so that moving it into place is one atomic rename), which takes OUTPUT's
// place only on Commit and goes on every other path. Until then OUTPUT is not touched. OUTPUT
// that is a symbolic link is written through the link, which stays: the file it leads to is
// replaced, or made.
class StagedOutput {
public:
    // Looks at OUTPUT (a path as the user gave it, "C:\Temp\..." naming the temporary
    // directory) before anything is opened. Raises ExportRefused when it is the same file as
    // INPUT (by path, link or hard link), when it exists and `overwrite` is not given, when it is
    // a folder or not a regular file, or when it may not be written. `watch` must outlive it.
    StagedOutput(const std::string& input, std::string output, bool overwrite, AsideFileWatch& watch);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Raises ExportRefused when OUTPUT is one of `files`, the files GDAL reads for INPUT.
    void CheckNotRead(const std::vector<std::string>& files, const std::string& input) const;

    // Creates the temporary file, with a name no other file has, in OUTPUT's folder and with the
    // permissions a new file gets, and gives its path for the export to write; the watch tracks
    // it. When it cannot be created, the path is given all the same, for the
    // export to fail on and report; CreationError then says why (an errno value), and a path
    // that names no place of this system is given as it is.
    std::string CreateTemporary();
    int CreationError() const noexcept { return creation_error_; }
    bool Replaces() const noexcept { return existing_mode_.has_value(); }

    // Moves the written file into OUTPUT's place, with an existing OUTPUT's permissions (and,
    // where allowed, owner and group). Without `overwrite`, a file that has appeared at OUTPUT
    // meanwhile is not replaced. Raises ExportRefused, after removing the temporary file, when it
    // cannot be done.
    void Commit();
    // Removes the temporary file; OUTPUT stays as it was.
    void Discard() noexcept;

private:
    AsideFileWatch& watch_;
    std::string output_;     // as given, for messages
    std::string target_;     // the file to replace: OUTPUT resolved, through a symbolic link
    bool reachable_ = true;  // false: a drive-letter path that names no place here
    bool overwrite_;
    std::optional<mode_t> existing_mode_;
    uid_t existing_owner_ = 0;
    gid_t existing_group_ = 0;
    dev_t existing_device_ = 0;
    ino_t existing_inode_ = 0;
    std::string temporary_;
    int descriptor_ = -1;
    int creation_error_ = 0;
};

}  // namespace host
