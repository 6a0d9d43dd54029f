#include "platform/com/server_entry_points.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <system_error>

#include "platform/com/com_error.h"

namespace platform {

std::string ModulePathOf(const void* address_inside_module) {
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(address_inside_module, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        module == nullptr) {
        throw ComError(E_FAIL, "No loaded module holds the address given for the module's path.");
    }
    std::error_code error;
    // The loader's own name for the program is empty; a library's is the path it was loaded by.
    const std::filesystem::path path = module->l_name[0] == '\0'
                                           ? std::filesystem::read_symlink("/proc/self/exe", error)
                                           : std::filesystem::absolute(module->l_name, error);
    if (error) {
        throw ComError(E_FAIL, "The path of the module holding the address cannot be found: " + error.message() + ".");
    }
    return path.string();
}

}  // namespace platform
