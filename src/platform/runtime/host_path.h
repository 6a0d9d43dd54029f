#pragma once

#include <string>
#include <string_view>

namespace platform {

// Turns a path as the add-in writes it into one of this system. "C:\Temp\..." (in any case,
// with backslashes or slashes) names the system's temporary directory, its backslashes becoming
// slashes; any other drive-letter path, and a temporary directory that does not exist, raise
// error 76 "Path not found". Other paths pass unchanged.
std::string ResolveHostPath(std::string_view path);

}  // namespace platform
