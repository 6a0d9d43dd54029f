#include "platform/runtime/threads.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// The cores this process may run on: those of its affinity mask (taskset, a container's CPU
// set), else every core of the machine.
std::int32_t MachineCores() noexcept {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return static_cast<std::int32_t>(std::max(1U, std::thread::hardware_concurrency()));
}

std::atomic<std::int32_t> g_thread_limit{0};  // 0: the machine's cores

}  // namespace

std::int32_t ThreadLimit() noexcept {
    const std::int32_t limit = g_thread_limit.load(std::memory_order_relaxed);
    return limit > 0 ? limit : MachineCores();
}

void SetThreadLimit(std::int32_t threads) noexcept {
    g_thread_limit.store(std::max(threads, 0), std::memory_order_relaxed);
}

ProcessSignalsKeptOff::ProcessSignalsKeptOff() {
    sigset_t kept_off;
    sigfillset(&kept_off);
    for (const int own : {SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS})
        sigdelset(&kept_off, own);
    if (const int error = pthread_sigmask(SIG_BLOCK, &kept_off, &before_); error != 0) {
        throw std::system_error(error, std::generic_category(), "pthread_sigmask");
    }
}

ProcessSignalsKeptOff::~ProcessSignalsKeptOff() {
    [[maybe_unused]] const int error = pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    assert(error == 0);
}

}  // namespace platform
