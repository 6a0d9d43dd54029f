#pragma once

#include <memory>

#include "platform/com/registration_store.h"
#include "platform/runtime/user_locale.h"

namespace cli {

// The platform as the command sets it up for one verb: a registration store in memory (nothing
// is registered beyond the run), the platform's own classes in the class table, the user's
// settings with a point as the decimal separator whatever the environment says (the extent
// boxes hold the command line's numbers, written as every GIS tool takes them) and the month
// names of the environment's time locale, and at the end every runtime file closed and all of it
// put back.
class PlatformSession {
public:
    PlatformSession();
    ~PlatformSession();
    PlatformSession(const PlatformSession&) = delete;
    PlatformSession& operator=(const PlatformSession&) = delete;

private:
    std::shared_ptr<platform::RegistrationStore> replaced_store_;
    platform::UserLocale replaced_locale_;
};

}  // namespace cli
