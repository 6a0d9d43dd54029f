#pragma once

#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace platform {

// A text file open for writing, single-byte text in the system code page (Windows-1252).
struct ITextStream : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0601);
    using base = IUnknown;

    // Appends the text unchanged, line ends included as they are; characters the code page
    // cannot hold become '?'. After Close: 52 "Bad file name or number".
    virtual void Write(std::string_view text) = 0;
    // Writes out what is buffered and closes the file. Closing again does nothing.
    virtual void Close() = 0;

protected:
    ~ITextStream() = default;
};

// The scripting file-system object.
struct IFileSystem : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0600);
    using base = IUnknown;

    // Creates a text file at `path` ("C:\Temp\..." names the temporary directory). An existing
    // file is emptied when `overwrite` is true and raises 58 "File already exists" otherwise.
    virtual ComPtr<ITextStream> CreateTextFile(const std::string& path, bool overwrite = false) = 0;

protected:
    ~IFileSystem() = default;
};

}  // namespace platform
