#pragma once

#include <memory>

#include "platform/com/registration_store.h"
#include "platform/runtime/user_locale.h"

namespace host {

// The platform as a host sets it up for the add-in, for as long as it lives: `store` as the
// registration store (the add-in's server is registered there: an in-memory store keeps nothing
// beyond the session, a file-backed one keeps it for the next), `locale` as the user's settings,
// and the platform's own classes in the class table. At the end every runtime file the add-in
// left open is closed, and the store, the settings and the class table are put back as they
// were. One at a time per process: a second door in the same process borrows the running one
// (Running) instead of starting its own; a second session raises std::logic_error and changes
// nothing.
class PlatformSession {
public:
    PlatformSession(std::shared_ptr<platform::RegistrationStore> store, const platform::UserLocale& locale);
    ~PlatformSession();
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;

    // Whether a session runs in this process, started by any door (each door is a binary of its
    // own; the mark is the platform library's).
    static bool Running() noexcept;
    // Whether it runs and was started on the calling thread: the platform's backends and the
    // add-in's forms belong to that thread, and a door on another thread must not use them.
    static bool RunningOnThisThread() noexcept;

private:
    std::shared_ptr<platform::RegistrationStore> replaced_store_;
    platform::UserLocale replaced_locale_;
};

}  // namespace host
