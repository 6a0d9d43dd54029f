/*
 * Loads in-process server libraries, gets class factories from them and unloads those no longer in
 * use. Load keeps one entry per library in a process-wide list, and FreeUnusedLibraries takes
 * entries out again. Registering and unregistering bypass that list: they open the library for a
 * single call and close it afterwards. The list has no lock of its own, so callers must not use it
 * from several threads at once.
 */
#include "platform/com/server_libraries.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/com/com_error.h"
#include "platform/com/server_entry_points.h"

namespace platform {
namespace {

// The path is the one the library was first loaded by. Both function pointers lead into the
// library's code and are valid only while the handle is open.
struct LoadedLibrary {
    std::string path;
    void* handle;
    DllGetClassObjectFunction get_class_object;
    DllCanUnloadNowFunction can_unload_now;
};

// Never destroyed: a library stays loaded until FreeUnusedLibraries lets it go, and objects it
// made may outlive every static of the process.
std::vector<LoadedLibrary>& Libraries() {
    static auto* libraries = new std::vector<LoadedLibrary>;
    return *libraries;
}

// Reading the loader's error also clears it, so this is called once per failure. Callers clear any
// older error before the loader call they report on.
std::string LoaderError() {
    const char* why = dlerror();
    return why != nullptr ? why : "no reason given";
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Closes a library that failed to become a loaded server. Its close can only fail for a handle
// that is not open, and the load's own error is the one to report.
struct CloseLibrary {
    void operator()(void* handle) const noexcept { static_cast<void>(dlclose(handle)); }
};
using OpenedLibrary = std::unique_ptr<void, CloseLibrary>;

template <class Function>
Function EntryPoint(const OpenedLibrary& library, const char* name, const std::string& path) {
    dlerror();
    void* symbol = dlsym(library.get(), name);
    if (symbol == nullptr) {
        const std::string why = LoaderError();
        throw ComError(CO_E_ERRORINDLL, "The library " + Quoted(path) + " is not an in-process server: it has no " +
                                            name + " (" + why + ").");
    }
    return reinterpret_cast<Function>(symbol);
}

// Looks for the path first, then opens the library and looks for its handle, since two paths can
// lead to one library. If /b/x.so links to the loaded /a/x.so, the entry for /a/x.so is returned.
// The reference holds only until the list next changes.
LoadedLibrary& Load(const std::string& path) {
    if (path.empty()) throw ComError(CO_E_DLLNOTFOUND, "The class's registration names no library.");
    std::vector<LoadedLibrary>& libraries = Libraries();
    if (const auto known = std::find_if(libraries.begin(), libraries.end(),
                                        [&path](const LoadedLibrary& l) { return l.path == path; });
        known != libraries.end()) {
        return *known;
    }
    dlerror();
    OpenedLibrary opened(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (opened == nullptr) {
        throw ComError(CO_E_DLLNOTFOUND, "The library " + Quoted(path) + " cannot be loaded: " + LoaderError() + ".");
    }
    // The same library under another name is loaded already: it keeps the one entry it has, and
    // the extra reference this load took goes with `opened`.
    if (const auto same = std::find_if(libraries.begin(), libraries.end(),
                                       [&opened](const LoadedLibrary& l) { return l.handle == opened.get(); });
        same != libraries.end()) {
        return *same;
    }
    // Both entry points are looked up before the list changes; if one is missing, the exception
    // closes the library and leaves no entry.
    const auto get_class_object = EntryPoint<DllGetClassObjectFunction>(opened, kDllGetClassObjectName, path);
    const auto can_unload_now = EntryPoint<DllCanUnloadNowFunction>(opened, kDllCanUnloadNowName, path);
    libraries.push_back(LoadedLibrary{path, opened.get(), get_class_object, can_unload_now});
    // Given up only after the entry is stored: if push_back throws, `opened` still closes the
    // library.
    static_cast<void>(opened.release());
    return libraries.back();
}

void CallEntryPoint(const std::string& path, const char* name) {
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw ComError(CO_E_DLLNOTFOUND,
                       "Cannot load " + path + ": " + (reason != nullptr ? reason : "unknown reason"));
    }
    // Closes this call's own reference on every way out, exceptions included. A library that Load
    // also holds stays loaded, because the loader counts each dlopen.
    std::unique_ptr<void, int (*)(void*)> library(handle, &dlclose);
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) throw ComError(CO_E_ERRORINDLL, path + " has no entry point " + name);
    // One pointer type serves both names, as registering and unregistering have the same
    // signature.
    auto entry = reinterpret_cast<DllRegisterServerFunction>(symbol);
    ThrowIfFailed(entry(), std::string(name) + " of " + path + " failed");
}

}  // namespace

ComPtr<IClassFactory> ClassFactoryFromLibrary(const std::string& path, const GUID& clsid) {
    const LoadedLibrary& library = Load(path);
    void* factory = nullptr;
    const HRESULT hr = library.get_class_object(clsid, IClassFactory::iid, &factory);
    // A success code with a null factory counts as a failure too and is reported as E_FAIL.
    if (Failed(hr) || factory == nullptr) {
        throw ComError(Failed(hr) ? hr : E_FAIL,
                       "The library " + Quoted(path) + " offers no class factory for " + GuidToString(clsid) + ".");
    }
    return ComPtr<IClassFactory>::Attach(static_cast<IClassFactory*>(factory));
}

void FreeUnusedLibraries() {
    std::vector<LoadedLibrary>& libraries = Libraries();
    for (auto library = libraries.begin(); library != libraries.end();) {
        if (library->can_unload_now() != S_OK) {
            ++library;
            continue;
        }
        // Copied out because erasing destroys the entry, while the handle is still to be closed
        // and the path may be needed for the error.
        void* handle = library->handle;
        const std::string path = library->path;
        // Erased before closing, so that the list never offers a library whose close has begun. If
        // the close fails, the exception leaves the libraries after it unasked.
        library = libraries.erase(library);
        dlerror();
        if (dlclose(handle) != 0) {
            throw ComError(E_FAIL, "The library " + Quoted(path) + " cannot be unloaded: " + LoaderError() + ".");
        }
    }
}

void RegisterServer(const std::string& path) { CallEntryPoint(path, kDllRegisterServerName); }

void UnregisterServer(const std::string& path) { CallEntryPoint(path, kDllUnregisterServerName); }

}  // namespace platform
