/*
 * Gives tests temporary folders tied to object lifetimes, and whole-file reads and writes in
 * binary mode. ScratchTmpdir builds on ScratchFolder and redirects TMPDIR, which is process-wide
 * state, so such objects must end in the reverse order of their creation.
 */
#include "tests/support/files.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace support {

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the X characters in place, so the name needs a writable buffer.
    std::string name = (std::filesystem::temp_directory_path() / "tallowmere-test-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder " + name);
    path_ = name;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// The base constructor has already made the folder, under the old TMPDIR.
ScratchTmpdir::ScratchTmpdir() {
    if (const char* tmpdir = getenv("TMPDIR")) replaced_ = tmpdir;
    if (setenv("TMPDIR", Path().c_str(), 1) != 0) throw std::runtime_error("cannot set TMPDIR to " + Path().string());
}

ScratchTmpdir::~ScratchTmpdir() {
    if (replaced_) {
        setenv("TMPDIR", replaced_->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return content.str();
}

std::string FileBytes(const std::filesystem::path& path) {
    std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) throw std::runtime_error("cannot read " + path.string());
    return std::move(*bytes);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes, std::optional<mode_t> mode) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches late write errors.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
    if (mode && chmod(path.c_str(), *mode) != 0) throw std::runtime_error("cannot change the mode of " + path.string());
}

}  // namespace support
