#pragma once

#include <memory>

#include "platform/com/registration_store.h"

namespace cli {

// The platform as the command sets it up for one verb: a registration store in memory (nothing
// is registered beyond the run), the platform's own classes in the class table, and at the end
// every runtime file closed and all of it put back.
class PlatformSession {
public:
    PlatformSession();
    ~PlatformSession();
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;

private:
    std::shared_ptr<platform::RegistrationStore> replaced_store_;
};

}  // namespace cli
