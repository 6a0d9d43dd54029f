#pragma once

#include <new>
#include <type_traits>

#include "platform/com/com_error.h"
#include "platform/com/hresult.h"

namespace platform {

// Runs `action` for a member that a host calls: what the action returns (S_OK when it returns
// nothing), or the HRESULT of what it throws. No exception gets out.
template <class Action>
HRESULT HresultOf(Action&& action) noexcept {
    try {
        if constexpr (std::is_void_v<decltype(action())>) {
            action();
            return S_OK;
        } else {
            return action();
        }
    } catch (const ComError& error) {
        return error.ToHresult();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace platform
