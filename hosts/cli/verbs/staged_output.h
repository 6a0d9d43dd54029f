#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace cli {

// Where one export writes, so that OUTPUT is never lost: a new file of its own beside OUTPUT (in
// the same folder, so that moving it into place is one atomic rename), which takes OUTPUT's
// place only on Commit and goes on every other path. Until then OUTPUT is not touched. OUTPUT
// that is a symbolic link is written through the link, which stays: the file it leads to is
// replaced, or made.
class StagedOutput {
public:
    // Looks at OUTPUT (a path as the command line gives it, "C:\Temp\..." naming the temporary
    // directory) before anything is opened. Raises CommandError when it is the same file as
    // INPUT (by path, link or hard link), when it exists and `overwrite` is not given, when it is
    // a folder or not a regular file, or when it may not be written.
    StagedOutput(const std::string& input, std::string output, bool overwrite);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Raises CommandError when OUTPUT is one of `files`, the files GDAL reads for INPUT.
    void CheckNotRead(const std::vector<std::string>& files, const std::string& input) const;

    // Creates the temporary file, with a name no other file has, in OUTPUT's folder and with the
    // permissions a new file gets, and gives its path for the export to write. A second stop
    // signal removes it. When it cannot be created, the path is given all the same, for the
    // export to fail on and report; CreationError then says why (an errno value), and a path
    // that names no place of this system is given as it is.
    std::string CreateTemporary();
    int CreationError() const noexcept { return creation_error_; }
    bool Replaces() const noexcept { return existing_mode_.has_value(); }

    // Moves the written file into OUTPUT's place, with an existing OUTPUT's permissions (and,
    // where allowed, owner and group). Without `overwrite`, a file that has appeared at OUTPUT
    // meanwhile is not replaced. Raises CommandError, after removing the temporary file, when it
    // cannot be done.
    void Commit();
    // Removes the temporary file; OUTPUT stays as it was.
    void Discard() noexcept;

private:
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

}  // namespace cli
