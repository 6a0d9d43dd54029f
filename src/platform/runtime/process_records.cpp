/*
 * Each record is a function-local static atomic, constant-initialised to null or false and handed
 * out by reference.
 */
#include "platform/runtime/process_records.h"

namespace platform {

std::atomic<const void*>& RunningHostSession() noexcept {
    static std::atomic<const void*> session{nullptr};
    return session;
}

std::atomic<bool>& ExportPlaceTaken() noexcept {
    static std::atomic<bool> taken{false};
    return taken;
}

}  // namespace platform
