/*
 * Takes a snapshot of a folder tree and compares two of them, so that a test can tell what changed
 * in between. StateOf maps each relative path to its kind, permissions and content, and
 * Differences joins the paths of both snapshots and has Describe word each side of a mismatch.
 */
#include "tests/cli/folder_state.h"

#include <sys/stat.h>

#include <set>
#include <sstream>

#include "tests/support/files.h"

namespace cli_test {
namespace {

using support::FileBytes;

std::string Describe(const FolderState& state, const std::string& path) {
    const auto found = state.find(path);
    if (found == state.end()) return "nothing";
    const Entry& entry = found->second;
    std::ostringstream text;
    text << entry.kind << " mode " << std::oct << entry.mode << std::dec << ", " << entry.content.size() << " bytes";
    // Content is quoted up to 80 bytes; beyond that only the size is shown, which can be equal on
    // both sides of a difference.
    if (entry.content.size() <= 80) text << " \"" << entry.content << "\"";
    return text.str();
}

}  // namespace

FolderState StateOf(const std::filesystem::path& folder) {
    FolderState state;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = item.path().lexically_relative(folder).string();
        if (name.starts_with(".command.")) continue;
        struct stat status {};
        // lstat looks at the link itself, so a dangling link is recorded as well. An entry that
        // can no longer be examined is left out.
        if (lstat(item.path().c_str(), &status) != 0) continue;
        Entry entry;
        // The mask drops the file type bits and keeps the permissions with setuid, setgid and
        // sticky: 0100604 becomes 0604.
        entry.mode = status.st_mode & 07777;
        if (S_ISLNK(status.st_mode)) {
            entry.kind = 'l';
            entry.content = std::filesystem::read_symlink(item.path()).string();
        } else if (S_ISDIR(status.st_mode)) {
            entry.kind = 'd';
        } else if (S_ISREG(status.st_mode)) {
            entry.kind = 'f';
            entry.content = FileBytes(item.path());
        }
        state[name] = entry;
    }
    return state;
}

std::string Differences(const FolderState& before, const FolderState& after) {
    std::set<std::string> paths;
    for (const auto& [path, entry] : before) paths.insert(path);
    for (const auto& [path, entry] : after) paths.insert(path);
    std::string text;
    for (const std::string& path : paths) {
        const auto was = before.find(path);
        const auto is = after.find(path);
        // A path found on one side only is always reported, with "nothing" for the other side.
        if (was != before.end() && is != after.end() && was->second == is->second) continue;
        text += path + ": before " + Describe(before, path) + ", after " + Describe(after, path) + "\n";
    }
    return text;
}

}  // namespace cli_test
