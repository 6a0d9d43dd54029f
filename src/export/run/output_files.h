#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/runtime/file_system.h"

namespace tallowmere {

// A ZMAP file: a text stream of the scripting file-system object, one Write per line.
class StreamOutput {
public:
    void Create(const std::string& path);
    void Write(std::string_view line) { stream_->Write(line); }
    void Close();
    // After a failure the stream is released, which writes out what it holds.
    void Release() noexcept { stream_ = nullptr; }
    // After a cancel the partly written file goes.
    void Discard() noexcept;

private:
    platform::ComPtr<platform::ITextStream> stream_;
    std::string path_;
};

// A GXF file: the runtime's sequential text file, one print per line.
class RuntimeFileOutput {
public:
    RuntimeFileOutput() = default;
    RuntimeFileOutput(const RuntimeFileOutput&) = delete;
    RuntimeFileOutput& operator=(const RuntimeFileOutput&) = delete;
    ~RuntimeFileOutput() { Release(); }

    void Create(const std::string& path);
    void PrintLine(std::string_view text);
    void PrintNumber(std::int32_t value);
    void Close();
    // After a failure the file is closed all the same; what was printed stays.
    void Release() noexcept;
    void Discard() noexcept;

private:
    int number_ = 0;
    std::string path_;
};

}  // namespace tallowmere
