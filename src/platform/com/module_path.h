#pragma once

#include <string>

namespace platform {

// The file of the loaded module (the program or a shared library) that holds the given address,
// as an absolute path: what a server's DllRegisterServer records as its library path, given the
// address of one of its own functions or variables. Raises ComError E_FAIL when no loaded module
// holds the address.
std::string ModulePathOf(const void* address_inside_module);

}  // namespace platform
