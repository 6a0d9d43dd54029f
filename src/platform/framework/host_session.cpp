/*
 * Keeps two atomics shared by the whole process, the running session's thread id and the taken
 * mark of the export place, each changed in one atomic step.
 */
#include "platform/framework/host_session.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<std::thread::id> session_thread{};
std::atomic<bool> export_place_taken{false};

}  // namespace

std::thread::id HostSessionThread() noexcept { return session_thread; }

bool MarkHostSession() noexcept {
    std::thread::id none;
    // A default id means no session, so of two racing callers one wins.
    return session_thread.compare_exchange_strong(none, std::this_thread::get_id());
}

void UnmarkHostSession() noexcept { session_thread = std::thread::id(); }

bool TakeExportPlace() noexcept { return !export_place_taken.exchange(true); }

void ReleaseExportPlace() noexcept { export_place_taken = false; }

}  // namespace platform
