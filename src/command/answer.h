#pragma once

#include <utility>

#include "platform/com/hresult_boundary.h"

namespace tallowmere {

// Hands a constant answer out through a member's out-parameter.
template <class T, class V>
platform::HRESULT Answer(T* out, V&& value) noexcept {
    if (out == nullptr) return platform::E_POINTER;
    return platform::HresultOf([&] { *out = std::forward<V>(value); });
}

}  // namespace tallowmere
