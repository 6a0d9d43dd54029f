#include "platform/framework/host_session.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<std::thread::id> session_thread{};
std::atomic<bool> export_place_taken{false};

}  // namespace

std::thread::id HostSessionThread() noexcept { return session_thread; }

void SetHostSessionThread(std::thread::id thread) noexcept { session_thread = thread; }

bool TakeExportPlace() noexcept { return !export_place_taken.exchange(true); }

void ReleaseExportPlace() noexcept { export_place_taken = false; }

}  // namespace platform
