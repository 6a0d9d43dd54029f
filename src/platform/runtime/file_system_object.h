#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/runtime/file_system.h"

namespace platform {

// The creatable file-system class, for a host's class table.
struct FileSystemObject {
    static constexpr GUID clsid = PlatformIid(0x0681);
    static constexpr const char* progid = "Scripting.FileSystemObject";
};

ComPtr<IFileSystem> NewFileSystemObject();

}  // namespace platform
