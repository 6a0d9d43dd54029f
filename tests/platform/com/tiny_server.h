#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

// What the tests know of the tiny in-process server library they build: its one class and the
// interface that class implements.
namespace tiny_server {

struct ITinyCounter : platform::IUnknown {
    static constexpr platform::GUID iid = platform::PlatformIid(0x00F0);
    using base = platform::IUnknown;
    // 1 on the first call, one more on each further call.
    virtual int Next() = 0;

protected:
    ~ITinyCounter() = default;
};

inline constexpr platform::GUID kClsid{0x5E1F7A02, 0x6C3B, 0x4F19, {0x8D, 0x27, 0x11, 0xA9, 0x4E, 0x70, 0xC2, 0x5B}};
inline constexpr platform::GUID kTypeLibrary{
    0x5E1F7A03, 0x6C3B, 0x4F19, {0x8D, 0x27, 0x11, 0xA9, 0x4E, 0x70, 0xC2, 0x5B}};
inline constexpr char kProgId[] = "TinyServer.Counter";

}  // namespace tiny_server
