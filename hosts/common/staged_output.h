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
//
// OUTPUT is taken literally, as a path of this system ("C:\x.dat" is a file name like any
// other). The file aside is created once, exclusively and without following a link, readable
// and writable by its owner alone while it is written; it is handed to the export as the path of
// the descriptor that created it (/proc/self/fd/N where the system has it), so that whatever
// comes to lie under its name meanwhile is never written; it is moved into place only while its
// name still leads to that same file.
class StagedOutput {
public:
    // Looks at OUTPUT before anything is opened. Raises ExportRefused when it is the same file as
    // INPUT (by path, link or hard link); when it is a folder, a device, a pipe or a socket
    // (whether or not `overwrite` is given); when it exists and `overwrite` is not given; when
    // it may not be written, by its permissions, or by its mode bits alone when they let no one
    // write it (whoever runs the export, root included); when its name is longer than its folder
    // takes. `watch` must outlive it.
    StagedOutput(const std::string& input, std::string output, bool overwrite, AsideFileWatch& watch);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Raises ExportRefused when OUTPUT is one of `files`, the files GDAL reads for INPUT,
    // compared by device and inode.
    void CheckNotRead(const std::vector<std::string>& files, const std::string& input) const;

    // What the user should know before the export replaces OUTPUT, one line each: OUTPUT has
    // other names (hard links), which keep the earlier file.
    std::vector<std::string> Warnings() const;

    // Creates the file aside, with a hidden name no other file has, in the folder of the file it
    // will replace or make, mode 0600, and gives the path for the export to write it through; the
    // watch tracks its name. Finds out whether that folder's file system can move it into place
    // without replacing a file that appeared meanwhile (and uses a plain rename where it cannot
    // and OUTPUT did not exist). When it cannot be created, a path is given all the same, for the
    // export to fail on and report; CreationError then says why (an errno value).
    std::string CreateTemporary();
    int CreationError() const noexcept { return creation_error_; }
    bool Replaces() const noexcept { return existing_mode_.has_value(); }

    // After a failed export: the system's reason why writing the file aside failed, as far as it
    // can be told: the creation's error, a file system that is read-only; when the export ran out
    // of room (`out_of_room`), a full file system or else a file size limit set for the process.
    // 0 when it cannot be told.
    int WriteError(bool out_of_room) const noexcept;

    // Moves the written file into OUTPUT's place, with an existing OUTPUT's permissions, extended
    // attributes and access lists (those the user may set) and, where allowed, owner and group; a
    // new OUTPUT gets the permissions the umask gives a new file. Without `overwrite`, a file that
    // has appeared at OUTPUT meanwhile is not replaced. Raises ExportRefused, after removing the
    // temporary file, when it cannot be done or when the file aside is no longer under its name.
    void Commit();
    // Removes the temporary file (when its name still leads to it); OUTPUT stays as it was.
    void Discard() noexcept;

private:
    enum class Placing { Replace, NoReplaceRename, NewLink, PlainRename };

    void ProbePlacing();
    bool StillOurs(const std::string& name) const noexcept;
    void KeepAttributesOfReplaced() const noexcept;

    AsideFileWatch& watch_;
    std::string output_;  // as given, for messages
    std::string target_;  // the file to replace: OUTPUT resolved, through a symbolic link
    std::string folder_;  // target_'s folder, with its separator ("" for the working folder)
    std::string name_;    // target_'s name in it
    bool overwrite_;
    mode_t new_file_mode_ = 0644;
    std::optional<mode_t> existing_mode_;
    uid_t existing_owner_ = 0;
    gid_t existing_group_ = 0;
    dev_t existing_device_ = 0;
    ino_t existing_inode_ = 0;
    nlink_t existing_links_ = 1;
    int folder_descriptor_ = -1;  // target_'s folder, opened when the file aside is created
    std::string temporary_;       // the file aside's path, for the watch
    std::string temporary_name_;  // its name in the folder
    int descriptor_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    Placing placing_ = Placing::NoReplaceRename;
    int creation_error_ = 0;
};

}  // namespace host
