#pragma once

#include <atomic>
#include <cstdint>

#include "platform/com/hresult.h"

namespace platform {

// What keeps an in-process server library loaded: the objects it made that are still alive and
// the locks its class factories were given. A server keeps one of these as a constant-initialized
// global and answers DllCanUnloadNow from it.
class ServerLifetime {
public:
    constexpr ServerLifetime() noexcept = default;
    ServerLifetime(const ServerLifetime&) = delete;
    ServerLifetime& operator=(const ServerLifetime&) = delete;

    // A member of each of the server's objects: the object counts while it lives.
    class ObjectHold {
    public:
        explicit ObjectHold(ServerLifetime& server) noexcept : server_(server) { ++server_.objects_; }
        ~ObjectHold() { --server_.objects_; }
        ObjectHold(const ObjectHold&) = delete;
        ObjectHold& operator=(const ObjectHold&) = delete;

    private:
        ServerLifetime& server_;
    };

    void Lock() noexcept { ++locks_; }
    // Lets go of one lock; false when there was none to let go of.
    bool Unlock() noexcept {
        std::uint32_t held = locks_.load();
        do {
            if (held == 0) return false;
        } while (!locks_.compare_exchange_weak(held, held - 1));
        return true;
    }

    std::uint32_t LiveObjects() const noexcept { return objects_.load(); }
    std::uint32_t Locks() const noexcept { return locks_.load(); }

    // The answer of DllCanUnloadNow: S_OK when nothing holds the server, S_FALSE otherwise.
    HRESULT CanUnloadNow() const noexcept { return LiveObjects() == 0 && Locks() == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<std::uint32_t> objects_{0};
    std::atomic<std::uint32_t> locks_{0};
};

}  // namespace platform
