#include "platform/runtime/host_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/com/com_error.h"

namespace platform {
namespace {

bool IsDriveLetterPath(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 && path[1] == ':';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string ResolveHostPath(std::string_view path) {
    if (!IsDriveLetterPath(path)) return std::string(path);
    constexpr std::string_view kTemp = "c:\\temp";
    if (!StartsWithNoCase(path, kTemp) || (path.size() > kTemp.size() && path[kTemp.size()] != '\\')) {
        throw ComError(kPathNotFound);
    }
    std::string rest(path.substr(kTemp.size()));
    std::replace(rest.begin(), rest.end(), '\\', '/');
    std::string base = std::filesystem::temp_directory_path().string();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + rest;
}

}  // namespace platform
