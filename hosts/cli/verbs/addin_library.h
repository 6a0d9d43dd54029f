#pragma once

#include <string>

namespace cli {

// The add-in's server library, libtallowmere.so, where the build and an installation put it: in
// lib/ beside the bin/ folder that holds the program.
std::string AddinLibraryPath();

}  // namespace cli
