#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/com/com_error.h"
#include "platform/com/unknown.h"

namespace platform {

// A counted reference to an interface. Copying adds a reference, destruction or assigning
// nullptr releases it. Using an empty reference raises error 91 instead of crashing.
template <class T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Takes a reference of its own to `p`.
    explicit ComPtr(T* p) noexcept : p_(p) { AddRefPointer(); }
    ComPtr(const ComPtr& other) noexcept : p_(other.p_) { AddRefPointer(); }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& other) noexcept : p_(other.Get()) {
        AddRefPointer();
    }
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) noexcept {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    // Adopts a reference that the caller already owns (an out-parameter's result).
    static ComPtr Attach(T* p) noexcept {
        ComPtr result;
        result.p_ = p;
        return result;
    }
    // Gives up the reference without releasing it.
    T* Detach() noexcept { return std::exchange(p_, nullptr); }

    void Reset() noexcept {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    void Swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

    T* Get() const noexcept { return p_; }
    T* operator->() const {
        if (p_ == nullptr) throw ComError(kObjectNotSet);
        return p_;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // The object viewed through another of its interfaces, or empty when it has none such
    // (or when this reference is empty).
    template <class U>
    ComPtr<U> TryAs() const noexcept {
        if (p_ == nullptr) return nullptr;
        void* raw = nullptr;
        if (Failed(p_->QueryInterface(U::iid, &raw)) || raw == nullptr) return nullptr;
        return ComPtr<U>::Attach(static_cast<U*>(raw));
    }
    // The type test: does the object implement U?
    template <class U>
    bool Is() const noexcept {
        return static_cast<bool>(TryAs<U>());
    }
    // Taking the object as U: an empty reference stays empty, an object without U raises
    // error 13 "Type mismatch".
    template <class U>
    ComPtr<U> As() const {
        if (p_ == nullptr) return nullptr;
        ComPtr<U> result = TryAs<U>();
        if (!result) throw ComError(kTypeMismatch);
        return result;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    void AddRefPointer() noexcept {
        if (p_ != nullptr) p_->AddRef();
    }

    T* p_ = nullptr;
};

// Two references name the same object when their IUnknown views are the same pointer.
template <class A, class B>
bool SameObject(const ComPtr<A>& a, const ComPtr<B>& b) noexcept {
    return a.template TryAs<IUnknown>().Get() == b.template TryAs<IUnknown>().Get();
}

}  // namespace platform
