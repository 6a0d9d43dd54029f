#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace cli_test {

// One entry of a folder as a test compares it: what it is, its permissions, and its bytes (a
// file) or where it points (a symbolic link).
struct Entry {
    char kind = '?';  // 'f' file, 'd' folder, 'l' symbolic link
    mode_t mode = 0;
    std::string content;

    bool operator==(const Entry&) const = default;
};

// Every entry under a folder, by its path relative to the folder, the command runner's own
// files left out.
using FolderState = std::map<std::string, Entry>;

FolderState StateOf(const std::filesystem::path& folder);

// The paths that differ between two states, with what each holds in both ("" when all agree).
std::string Differences(const FolderState& before, const FolderState& after);

}  // namespace cli_test
