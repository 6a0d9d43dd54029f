#pragma once

#include <cstdint>

namespace platform {

// How many threads an add-in may keep busy at once, its calling thread counted: at least 1. It
// starts as the cores the process may run on; a host may set it, and 1 keeps every piece of work on the
// calling thread (no worker threads, no write-behind). The setting is read when work starts, so
// that one export runs with one limit throughout.
std::int32_t ThreadLimit() noexcept;

// Sets the limit; a value below 1 goes back to the machine's cores.
void SetThreadLimit(std::int32_t threads) noexcept;

}  // namespace platform
