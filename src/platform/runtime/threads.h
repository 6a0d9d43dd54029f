#pragma once

#include <signal.h>

#include <cstdint>
#include <thread>
#include <utility>

namespace platform {

// How many threads an add-in may keep busy at once, its calling thread counted: at least 1. It
// starts as the cores the process may run on; a host may set it, and 1 keeps every piece of work on the
// calling thread (no worker threads, no write-behind). The setting is read when work starts, so
// that one export runs with one limit throughout.
std::int32_t ThreadLimit() noexcept;

// Sets the limit; a value below 1 goes back to the machine's cores.
void SetThreadLimit(std::int32_t threads) noexcept;

// While it lives, keeps the signals meant for the process off the threads started on this
// thread, which inherit the mask: such a signal goes to a thread of the host, as when the work
// runs there alone, and waits while that thread holds it back (as the command does while it
// puts its file in place). The new threads keep the signals their own work raises (SIGPIPE,
// SIGXFSZ) and those of faults, so that these end the process or are ignored as they would be on
// the calling thread. Raises std::system_error when the mask cannot be set.
class ProcessSignalsKeptOff {
public:
    ProcessSignalsKeptOff();
    ~ProcessSignalsKeptOff();
    ProcessSignalsKeptOff(const ProcessSignalsKeptOff&) = delete;
    ProcessSignalsKeptOff& operator=(const ProcessSignalsKeptOff&) = delete;

private:
    sigset_t before_;
};

// Starts a thread for pure work, with the process's signals kept off it. Raises
// std::system_error when no thread can be started.
template <class Body>
std::thread StartWorkThread(Body&& body) {
    const ProcessSignalsKeptOff kept_off;
    return std::thread(std::forward<Body>(body));
}

}  // namespace platform
