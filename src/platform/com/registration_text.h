#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/registration_store.h"

namespace platform {

// The text form of a registration store, one section per class:
//
//   [{CLSID}]
//   LibraryPath=/opt/app/libserver.so
//   ProgID=Library.Class
//   ThreadingModel=Apartment
//   TypeLib={LIBID}
//   TypeLibVersion=1.0
//   TypeLibPath=/opt/app/libserver.so
//
// Lines starting with '#' and blank lines are ignored. A value is the rest of its line; a
// backslash, line feed or carriage return in it is written as "\\", "\n" or "\r".
std::string RegistrationText(const std::vector<ClassRegistration>& records);

// Reads that form back. Text that does not follow it raises ComError REGDB_E_INVALIDVALUE
// naming `source` and the line at fault. A field that a section leaves out is empty.
std::vector<ClassRegistration> ParseRegistrationText(std::string_view text, std::string_view source);

}  // namespace platform
