/*
 * Swaps in a host's store, locale and platform classes, and undoes it on destruction.
 */
#include "hosts/common/platform_session.h"

#include "platform/classes/platform_classes.h"
#include "platform/runtime/sequential_file.h"

namespace host {

// The earlier locale has to be read before the body sets the new one.
PlatformSession::PlatformSession(std::shared_ptr<platform::RegistrationStore> store, const platform::UserLocale& locale)
    : replaced_store_(platform::SetRegistrationStore(std::move(store))),
      replaced_locale_(platform::CurrentUserLocale()) {
    platform::SetUserLocale(locale);
    platform::RegisterPlatformClasses();
}

PlatformSession::~PlatformSession() {
    // Runs while the session's locale and classes are still in force.
    platform::CloseAll();
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
    platform::SetUserLocale(replaced_locale_);
}

}  // namespace host
