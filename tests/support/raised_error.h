#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/com/com_error.h"

namespace support {

// The ComError that `action` raises, or nothing when it returns; any other exception passes on.
template <class Action>
std::optional<platform::ComError> RaisedError(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const platform::ComError& error) {
        return error;
    }
    return std::nullopt;
}

// The number of the ComError that `action` raises, or 0 when it raises none.
template <class Action>
std::int32_t RaisedErrorNumber(Action&& action) {
    const std::optional<platform::ComError> error = RaisedError(std::forward<Action>(action));
    return error ? error->Number() : 0;
}

}  // namespace support
