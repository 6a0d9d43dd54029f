/*
 * Loads one button from a server library and hands it to an application. The constructors differ
 * only in how they name the class; Start then registers the library if need be, creates the button
 * and calls OnCreate, in that order. Release drops both pointers before it frees libraries, since
 * a library still in use would not be unloaded.
 */
#include "hosts/common/add_in.h"

#include <filesystem>
#include <system_error>

#include "contract/host_contract.h"
#include "platform/classes/platform_classes.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/registration_store.h"
#include "platform/com/server_entry_points.h"
#include "platform/com/server_libraries.h"

namespace host {

AddIn::AddIn(const std::string& library_path, const platform::GUID& clsid, platform::IUnknown* hook) {
    const auto create = [&] { return platform::CreateInstance<platform::ICommand>(clsid); };
    Start(library_path, clsid, create, hook);
}

AddIn::AddIn(const std::string& library_path, std::string_view prog_id, platform::IUnknown* hook) {
    const auto create = [&] { return platform::CreateObject(prog_id).As<platform::ICommand>(); };
    // An unknown ProgID is no error yet: Start registers the library before create looks the name
    // up.
    Start(library_path, platform::CurrentRegistrationStore().FindProgId(prog_id), create, hook);
}

AddIn::~AddIn() { Release(); }

void AddIn::Start(const std::string& library_path, const std::optional<platform::GUID>& recorded_class,
                  const std::function<platform::ComPtr<platform::ICommand>()>& create, platform::IUnknown* hook) {
    try {
        std::optional<platform::ClassRegistration> record;
        if (recorded_class) record = platform::CurrentRegistrationStore().Find(*recorded_class);
        std::error_code no_such_file;
        // With an error code, equivalent answers false instead of throwing when a file is missing,
        // so a record of a deleted library is replaced.
        if (!record || !std::filesystem::equivalent(record->library_path, library_path, no_such_file)) {
            platform::RegisterServer(library_path);
        }
        command_ = create();
        tool_ = command_.As<platform::ITool>();
        if (hook != nullptr) platform::ThrowIfFailed(command_->OnCreate(hook), "The button refused the application");
    } catch (...) {
        // A constructor that throws does not get its destructor run, so the libraries have to be
        // freed here.
        Release();
        throw;
    }
}

void AddIn::Release() noexcept {
    tool_ = nullptr;
    command_ = nullptr;
    try {
        platform::FreeUnusedLibraries();
    } catch (...) {
        // A library that cannot be closed stays loaded.
    }
}

std::string AddInLibraryPath() {
    // The function serves only as an address inside the platform library, to find the file that
    // was loaded.
    const std::filesystem::path platform_library =
        platform::ModulePathOf(reinterpret_cast<const void*>(&platform::RegisterPlatformClasses));
    return std::filesystem::weakly_canonical(platform_library.parent_path() / tallowmere::kAddInLibraryName).string();
}

}  // namespace host
