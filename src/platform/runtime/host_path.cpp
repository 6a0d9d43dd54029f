#include "platform/runtime/host_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/com/com_error.h"

namespace platform {
namespace {

constexpr std::string_view kTemp = "c:\\temp";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsDriveLetterPath(std::string_view path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':'; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "C:\Temp" with either separator after the drive, in any case, followed by the end of the path
// or a separator.
bool IsInTemp(std::string_view path) {
    if (path.size() < kTemp.size()) return false;
    for (std::size_t i = 0; i < kTemp.size(); ++i) {
        const bool same = kTemp[i] == '\\' ? IsSeparator(path[i]) : AsciiLower(path[i]) == kTemp[i];
        if (!same) return false;
    }
    return path.size() == kTemp.size() || IsSeparator(path[kTemp.size()]);
}

}  // namespace

std::string ResolveHostPath(std::string_view path) {
    if (!IsDriveLetterPath(path)) return std::string(path);
    if (!IsInTemp(path)) throw ComError(kPathNotFound);
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    // A temporary directory that does not exist is a path that is not found.
    if (error) throw ComError(kPathNotFound);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string rest(path.substr(kTemp.size()));
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return base + rest;
}

}  // namespace platform
