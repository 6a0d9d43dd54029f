#pragma once

#include <string>
#include <type_traits>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

// The four functions an in-process server library exports with C linkage. The host finds them by
// name after loading the library; none of them lets an exception out.
extern "C" {

// Hands out, in `*object`, interface `iid` of the factory of class `clsid`;
// CLASS_E_CLASSNOTAVAILABLE when the library has no such class.
__attribute__((visibility("default"))) platform::HRESULT DllGetClassObject(const platform::GUID& clsid,
                                                                           const platform::GUID& iid, void** object);
// S_OK when nothing made by the library is in use any more and it may be unloaded, S_FALSE
// otherwise.
__attribute__((visibility("default"))) platform::HRESULT DllCanUnloadNow();
// Records the library's classes in the current registration store.
__attribute__((visibility("default"))) platform::HRESULT DllRegisterServer();
// Removes the library's classes from the current registration store.
__attribute__((visibility("default"))) platform::HRESULT DllUnregisterServer();
}

namespace platform {

using DllGetClassObjectFunction = HRESULT (*)(const GUID& clsid, const GUID& iid, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();

static_assert(std::is_same_v<decltype(&::DllGetClassObject), DllGetClassObjectFunction>);
static_assert(std::is_same_v<decltype(&::DllCanUnloadNow), DllCanUnloadNowFunction>);
static_assert(std::is_same_v<decltype(&::DllRegisterServer), DllRegisterServerFunction>);
static_assert(std::is_same_v<decltype(&::DllUnregisterServer), DllUnregisterServerFunction>);

inline constexpr char kDllGetClassObjectName[] = "DllGetClassObject";
inline constexpr char kDllCanUnloadNowName[] = "DllCanUnloadNow";
inline constexpr char kDllRegisterServerName[] = "DllRegisterServer";
inline constexpr char kDllUnregisterServerName[] = "DllUnregisterServer";

// The file of the loaded module (the program or a shared library) that holds the given address,
// as an absolute path: what a server's DllRegisterServer records as its library path, given the
// address of one of its own functions or variables. Raises ComError E_FAIL when no loaded module
// holds the address.
std::string ModulePathOf(const void* address_inside_module);

}  // namespace platform
