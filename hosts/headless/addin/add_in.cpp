#include "hosts/headless/addin/add_in.h"

#include <dlfcn.h>

#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/server_libraries.h"

namespace headless {

AddIn::AddIn(const std::string& library_path, const platform::GUID& clsid, platform::IUnknown* hook) {
    try {
        platform::RegisterServer(library_path);
        command_ = platform::CreateInstance<platform::ICommand>(clsid);
        tool_ = command_.As<platform::ITool>();
        if (hook != nullptr) platform::ThrowIfFailed(command_->OnCreate(hook), "The button refused the application");
    } catch (...) {
        Release();
        throw;
    }
}

AddIn::~AddIn() { Release(); }

void AddIn::Release() noexcept {
    tool_ = nullptr;
    command_ = nullptr;
    try {
        platform::FreeUnusedLibraries();
    } catch (...) {
        // A library that cannot be closed stays loaded; LibraryLoaded tells.
    }
}

bool LibraryLoaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    // Gives back the reference this question took; the library stays as loaded as it was.
    static_cast<void>(dlclose(handle));
    return true;
}

}  // namespace headless
