/*
 * Finds the add-in's library from the running program's own location, read from Linux's
 * /proc/self/exe link.
 */
#include "hosts/cli/verbs/addin_library.h"

#include <filesystem>
#include <system_error>

#include "contract/host_contract.h"
#include "hosts/cli/command_error.h"

namespace cli {

std::string AddinLibraryPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw CommandError("cannot find the program's own file: " + error.message());
    // A program at /opt/app/bin/tool leads to the folder /opt/app/lib.
    return (program.parent_path().parent_path() / "lib" / tallowmere::kAddInLibraryName).string();
}

}  // namespace cli
