#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace cli_test {

// What one run of the tallowmere command gave.
struct CommandResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Variables set in the command's environment, as name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs the built tallowmere command with `arguments` in `directory`, its standard input empty,
// under the C locale whatever the test's own environment says, then with `environment` set.
CommandResult RunCommand(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                         const Environment& environment = {});

}  // namespace cli_test
