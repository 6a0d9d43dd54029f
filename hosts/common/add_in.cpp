#include "hosts/common/add_in.h"

#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/server_libraries.h"

namespace host {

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
        // A library that cannot be closed stays loaded.
    }
}

}  // namespace host
