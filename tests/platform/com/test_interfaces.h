#pragma once

#include <cstdint>

#include "platform/com/com_object.h"
#include "platform/com/unknown.h"

// Interfaces and an object for exercising the object model: IDerived extends IBase, IOther
// stands beside them, and nothing implements IMissing.
namespace com_test {

struct IBase : platform::IUnknown {
    static constexpr platform::GUID iid = platform::PlatformIid(0x00E0);
    using base = platform::IUnknown;
    virtual int BaseValue() = 0;

protected:
    ~IBase() = default;
};

struct IDerived : IBase {
    static constexpr platform::GUID iid = platform::PlatformIid(0x00E1);
    using base = IBase;
    virtual int DerivedValue() = 0;

protected:
    ~IDerived() = default;
};

struct IOther : platform::IUnknown {
    static constexpr platform::GUID iid = platform::PlatformIid(0x00E2);
    using base = platform::IUnknown;
    virtual int OtherValue() = 0;

protected:
    ~IOther() = default;
};

struct IMissing : platform::IUnknown {
    static constexpr platform::GUID iid = platform::PlatformIid(0x00E3);
    using base = platform::IUnknown;

protected:
    ~IMissing() = default;
};

// Counts the probes alive, so that a test sees when one is destroyed.
inline int g_live_probes = 0;

class Probe final : public platform::ComObject<IOther, IDerived> {
public:
    Probe() { ++g_live_probes; }
    ~Probe() override { --g_live_probes; }

    int BaseValue() override { return 1; }
    int DerivedValue() override { return 2; }
    int OtherValue() override { return 3; }
};

// The number of references an object holds, seen through the counts AddRef and Release return.
template <class T>
std::uint32_t References(T* object) {
    object->AddRef();
    return object->Release();
}

}  // namespace com_test
