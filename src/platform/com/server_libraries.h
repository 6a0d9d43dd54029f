#pragma once

#include <string>

#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"

namespace platform {

// The in-process server libraries the process has loaded, each kept once until
// FreeUnusedLibraries finds it unused.

// The factory of class `clsid` from the library at `path`, loading the library first when it is
// not loaded yet. Raises ComError CO_E_DLLNOTFOUND when the library cannot be loaded,
// CO_E_ERRORINDLL when it lacks DllGetClassObject or DllCanUnloadNow (each description naming the
// library and the loader's reason), and the library's own HRESULT when it has no such class.
//
// The factory does not keep the library loaded: whoever keeps it across FreeUnusedLibraries
// holds a LockServer lock on it meanwhile.
ComPtr<IClassFactory> ClassFactoryFromLibrary(const std::string& path, const GUID& clsid);

// Asks each loaded library's DllCanUnloadNow and unloads those that answer S_OK.
void FreeUnusedLibraries();

// What a registration tool does with an in-process server: loads the library at `path`, calls its
// DllRegisterServer (or DllUnregisterServer), which records its classes in the current
// registration store (or removes them), and lets the library go. Raises ComError
// CO_E_DLLNOTFOUND when the library cannot be loaded, CO_E_ERRORINDLL when it lacks the entry
// point, and the entry point's own HRESULT when it fails.
void RegisterServer(const std::string& path);
void UnregisterServer(const std::string& path);

}  // namespace platform
