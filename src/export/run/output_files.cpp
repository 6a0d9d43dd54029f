/*
 * Creates, closes and discards the two kinds of export file, a scripting text stream and a runtime
 * file number. A filled stream_ or guard_ means that there is a file to remove, so Discard does
 * nothing before a successful Create or after Release.
 */
#include "export/run/output_files.h"

#include <filesystem>

#include "platform/com/class_table.h"
#include "platform/runtime/host_path.h"

namespace tallowmere {
namespace {

void RemoveQuietly(const std::string& path) noexcept {
    try {
        std::error_code ignored;
        std::filesystem::remove(platform::ResolveHostPath(path), ignored);
    } catch (...) {
        // The file could not have been created under a path that does not resolve.
    }
}

}  // namespace

void StreamOutput::Create(const std::string& path) {
    platform::ComPtr<platform::IFileSystem> files =
        platform::CreateObject("scripting.filesystemobject").As<platform::IFileSystem>();
    stream_ = files->CreateTextFile(path, true);
    path_ = path;
}

void StreamOutput::Close() { stream_->Close(); }

void StreamOutput::Discard() noexcept {
    if (!stream_) return;
    try {
        stream_->Close();
    } catch (...) {
        // The file goes anyway.
    }
    stream_ = nullptr;
    RemoveQuietly(path_);
}

void RuntimeFileOutput::Create(const std::string& path) {
    const int number = platform::FreeFile();
    // If the open throws, guard_ is not yet filled, so a later Discard leaves whatever stands at
    // the path alone.
    platform::OpenForOutput(number, path);
    number_ = number;
    guard_.emplace(number);
    path_ = path;
}

void RuntimeFileOutput::Discard() noexcept {
    if (!guard_) return;
    // Closes the file first, since Windows may refuse to delete one still open.
    guard_.reset();
    RemoveQuietly(path_);
}

}  // namespace tallowmere
