#pragma once

#include <string>

namespace platform {

// What a registration tool does with an in-process server: loads the library at `path`, calls its
// DllRegisterServer (or DllUnregisterServer), which records its classes in the current
// registration store (or removes them), and lets the library go. Raises ComError
// CO_E_DLLNOTFOUND when the library cannot be loaded, CO_E_ERRORINDLL when it lacks the entry
// point, and the entry point's own HRESULT when it fails.
void RegisterServer(const std::string& path);
void UnregisterServer(const std::string& path);

}  // namespace platform
