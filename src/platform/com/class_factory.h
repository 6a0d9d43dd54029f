#pragma once

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/hresult_boundary.h"
#include "platform/com/server_lifetime.h"
#include "platform/com/unknown.h"

namespace platform {

// Makes the objects of one class. The host calls it, so its members answer with an HRESULT and
// never throw.
struct IClassFactory : IUnknown {
    // The identifier every class factory answers to, the same on every COM platform.
    static constexpr GUID iid{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    using base = IUnknown;

    // Creates an object and hands out its interface `id` in `*object`. A non-null `outer` asks
    // for aggregation, which no class here supports: CLASS_E_NOAGGREGATION.
    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& id, void** object) = 0;
    // Holds (true) or lets go (false) of the server that the factory belongs to, so that it stays
    // loaded between creations.
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// The factory of a class whose objects `Make{}()` creates (any callable giving a ComPtr). A
// factory of a server library names that library's lifetime, which its locks then hold; a
// platform class needs none.
template <class Make>
class ClassFactoryOf final : public ComObject<IClassFactory> {
public:
    explicit ClassFactoryOf(ServerLifetime* server = nullptr) noexcept : server_(server) {}

    HRESULT CreateInstance(IUnknown* outer, const GUID& id, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return HresultOf([&] { return Make{}()->QueryInterface(id, object); });
    }

    HRESULT LockServer(bool lock) override {
        if (server_ == nullptr) return S_OK;
        if (lock) {
            server_->Lock();
            return S_OK;
        }
        return server_->Unlock() ? S_OK : E_UNEXPECTED;
    }

private:
    ServerLifetime* server_;
};

template <class T>
struct MakeObjectOf {
    ComPtr<T> operator()() const { return MakeObject<T>(); }
};

// The factory of a class T that MakeObject<T>() can create.
template <class T>
using ClassFactoryFor = ClassFactoryOf<MakeObjectOf<T>>;

}  // namespace platform
