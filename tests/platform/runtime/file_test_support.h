#pragma once

#include <cstdint>

#include "platform/com/com_error.h"

namespace runtime_testing {

// The number of the ComError that `action` raises, or 0 when it raises none.
template <class Action>
std::int32_t RaisedError(Action&& action) {
    try {
        action();
    } catch (const platform::ComError& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace runtime_testing
