/*
 * Registers or unregisters a server by opening its library, calling the matching entry point by
 * name and closing the library again, turning each failure into a ComError.
 */
#include "platform/com/server_registration.h"

#include <dlfcn.h>

#include <memory>

#include "platform/com/com_error.h"
#include "platform/com/server_entry_points.h"

namespace platform {
namespace {

void CallEntryPoint(const std::string& path, const char* name) {
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw ComError(CO_E_DLLNOTFOUND, "Cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason"));
    }
    // Closes the library on every way out, but only after the entry point has returned, since its
    // code must stay loaded while it runs.
    std::unique_ptr<void, int (*)(void*)> library(handle, &dlclose);
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) throw ComError(CO_E_ERRORINDLL, path + " has no entry point " + name);
    auto entry = reinterpret_cast<DllRegisterServerFunction>(symbol);
    ThrowIfFailed(entry(), std::string(name) + " of " + path + " failed");
}

}  // namespace

void RegisterServer(const std::string& path) { CallEntryPoint(path, kDllRegisterServerName); }

void UnregisterServer(const std::string& path) { CallEntryPoint(path, kDllUnregisterServerName); }

}  // namespace platform
