#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace platform {

// The counted-object side of an implementation: reference counting and QueryInterface over the
// listed interfaces and their bases. A class derives from ComObject<I1, I2, ...> and is made
// with MakeObject. The object deletes itself when its last reference is released.
template <class First, class... Rest>
class ComObject : public First, public Rest... {
public:
    HRESULT QueryInterface(const GUID& id, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (id == IUnknown::iid) {
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        } else if (!(FindInterface<First>(id, object) || (FindInterface<Rest>(id, object) || ...))) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override {
        const std::uint32_t left = --references_;
        if (left == 0) delete this;
        return left;
    }

    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

protected:
    virtual ~ComObject() = default;

private:
    template <class I>
    bool FindInterface(const GUID& id, void** object) {
        return FindIn(static_cast<I*>(this), id, object);
    }
    // Walks I and the interfaces it extends, casting along the way so that the pointer handed
    // out is the exact subobject asked for.
    template <class I>
    static bool FindIn(I* view, const GUID& id, void** object) {
        if constexpr (std::is_same_v<I, IUnknown>) {
            return false;
        } else {
            if (id == I::iid) {
                *object = view;
                return true;
            }
            return FindIn(static_cast<typename I::base*>(view), id, object);
        }
    }

    std::atomic<std::uint32_t> references_{0};
};

// Creates an object and hands back the first counted reference to it.
template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace platform
