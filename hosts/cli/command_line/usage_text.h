#pragma once

#include <string>

namespace cli {

// The usage line(s) of a verb ("export", "info"), or of the whole command for an empty verb.
std::string UsageText(const std::string& verb);

// The help a --help prints: for a verb, or for the whole command.
std::string HelpText(const std::string& verb);

}  // namespace cli
