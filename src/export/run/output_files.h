#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/runtime/file_system.h"
#include "platform/runtime/sequential_file.h"

namespace tallowmere {

// What the run asks of the file a format's header and lines go to, of the kind the format names
// as its Output. The run creates it and ends it however the run ends; the format writes into it.
// clang-format 14 cannot lay out a requires-expression's body.
// clang-format off
template <class O>
concept OutputFile = std::default_initializable<O> && requires(O file, const std::string& path) {
    file.Create(path);
    file.Close();
    // After a failure: lets the file go, keeping what was written.
    { file.Release() } noexcept;
    // After a cancel: removes the partly written file.
    { file.Discard() } noexcept;
};
// clang-format on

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

// A GXF file: the runtime's sequential text file, one print per line. Its file number is held
// by the runtime's guard, which closes it however the run ends.
class RuntimeFileOutput {
public:
    void Create(const std::string& path);
    void PrintLine(std::string_view text) { platform::PrintLine(number_, text); }
    void PrintNumber(std::int32_t value) { platform::PrintNumber(number_, value); }
    void Close() { guard_->Close(); }
    // After a failure the file is closed all the same; what was printed stays.
    void Release() noexcept { guard_.reset(); }
    void Discard() noexcept;

private:
    int number_ = 0;
    std::optional<platform::FileNumberGuard> guard_;
    std::string path_;
};

}  // namespace tallowmere
