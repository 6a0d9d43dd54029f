#pragma once

#include "platform/com/guid.h"

namespace tallowmere {

// The library's description of itself: its identifier and version, its one creatable class and
// the interfaces that class implements. It lives in the library, so registration records the
// library's own path as the type library's.
struct TypeLibrary {
    static constexpr platform::GUID id{0x0d7e5b21, 0x93a4, 0x4f60, {0xb8, 0x2c, 0x51, 0x7a, 0x3e, 0x94, 0x06, 0xcd}};
    static constexpr const char* name = "Tallowmere";
    static constexpr const char* version = "1.0";
    static constexpr const char* class_name = "clsTallowmere";
    static constexpr const char* interfaces[] = {"ICommand", "ITool"};
};

}  // namespace tallowmere
