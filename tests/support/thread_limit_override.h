#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/threads.h"

namespace support {

// Puts a thread limit in force for the lifetime of the object, then restores the previous one.
class ThreadLimitOverride {
public:
    explicit ThreadLimitOverride(std::int32_t threads) : saved_(platform::ThreadLimit()) {
        platform::SetThreadLimit(threads);
    }
    ~ThreadLimitOverride() { platform::SetThreadLimit(saved_); }
    ThreadLimitOverride(const ThreadLimitOverride&) = delete;
    ThreadLimitOverride& operator=(const ThreadLimitOverride&) = delete;

private:
    std::int32_t saved_;
};

// The limits under which files are written on the calling thread, and with write-behind.
inline constexpr std::int32_t kCallingThreadOnly = 1;
inline constexpr std::int32_t kWithWriteBehind = 4;

// The name of the way a limit writes files, for the names of test cases.
inline std::string WritingName(std::int32_t thread_limit) {
    return thread_limit == kCallingThreadOnly ? "CallingThread" : "WriteBehind";
}

}  // namespace support
