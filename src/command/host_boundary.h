#pragma once

#include <new>

#include "platform/com/com_error.h"
#include "platform/com/hresult.h"

namespace tallowmere {

// Runs `action` for a member the host calls: its failure becomes the member's HRESULT, and no
// exception gets out.
template <class Action>
platform::HRESULT AtHostBoundary(Action&& action) noexcept {
    try {
        action();
        return platform::S_OK;
    } catch (const platform::ComError& error) {
        return error.ToHresult();
    } catch (const std::bad_alloc&) {
        return platform::E_OUTOFMEMORY;
    } catch (...) {
        return platform::E_FAIL;
    }
}

// Hands a constant answer out through a member's out-parameter.
template <class T, class V>
platform::HRESULT Answer(T* out, V&& value) noexcept {
    if (out == nullptr) return platform::E_POINTER;
    return AtHostBoundary([&] { *out = std::forward<V>(value); });
}

}  // namespace tallowmere
