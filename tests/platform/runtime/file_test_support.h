#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/com_error.h"

namespace runtime_testing {

// A fresh directory that is the process's temporary directory (TMPDIR) while it lives, so that
// "C:\Temp\..." paths land in it; removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
    std::optional<std::string> old_tmpdir_;
};

// The bytes of a file.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

// The number of the ComError that `action` raises, or 0 when it raises none.
template <class Action>
std::int32_t RaisedError(Action&& action) {
    try {
        action();
    } catch (const platform::ComError& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace runtime_testing
