#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace platform {

// The root of every interface. Each interface names its identifier `iid` and the interface it
// extends as `base`, so that an object answering for an interface also answers for its bases.
struct IUnknown {
    static constexpr GUID iid{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    virtual HRESULT QueryInterface(const GUID& id, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// True when an object that implements I must answer a query for `id`.
template <class I>
constexpr bool InterfaceAnswers(const GUID& id) {
    if (id == I::iid) return true;
    if constexpr (std::is_same_v<I, IUnknown>) {
        return false;
    } else {
        return InterfaceAnswers<typename I::base>(id);
    }
}

}  // namespace platform
