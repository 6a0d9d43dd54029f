#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The files of the tests: folders of their own to work in, and the bytes of what is in them.
// Whatever cannot be done raises std::runtime_error naming the path, which fails the test.
namespace support {

// A fresh folder under the system's temporary directory, removed with all it holds when it goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const noexcept { return path_; }
    // The path of `name` (a file, or a path below the folder) in the folder.
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A scratch folder that is the process's temporary directory (TMPDIR) while it lives, so that the
// add-in's "C:\Temp\..." paths land in it; the TMPDIR before it comes back when it goes.
class ScratchTmpdir : public ScratchFolder {
public:
    ScratchTmpdir();
    ~ScratchTmpdir();

private:
    std::optional<std::string> replaced_;
};

// The bytes of the file at `path`; none when it cannot be read (there is no such file).
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// The bytes of a file that must be there.
std::string FileBytes(const std::filesystem::path& path);
// Writes `bytes` into the file at `path`, replacing it; with `mode`, that is its permissions
// whatever the umask says, else the permissions a new file gets.
void WriteFile(const std::filesystem::path& path, std::string_view bytes, std::optional<mode_t> mode = std::nullopt);

}  // namespace support
