#include "hosts/common/platform_session.h"

#include "platform/classes/platform_classes.h"
#include "platform/runtime/process_records.h"
#include "platform/runtime/sequential_file.h"

namespace host {

PlatformSession::PlatformSession(std::shared_ptr<platform::RegistrationStore> store, const platform::UserLocale& locale)
    : replaced_store_(platform::SetRegistrationStore(std::move(store))),
      replaced_locale_(platform::CurrentUserLocale()) {
    platform::SetUserLocale(locale);
    platform::RegisterPlatformClasses();
    platform::RunningHostSession() = this;
}

// The record is the platform library's, so that a door in another module of the process sees a
// session that this module started.
const PlatformSession* PlatformSession::Running() noexcept {
    return static_cast<const PlatformSession*>(platform::RunningHostSession().load());
}

PlatformSession::~PlatformSession() {
    platform::RunningHostSession() = nullptr;
    platform::CloseAll();
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
    platform::SetUserLocale(replaced_locale_);
}

}  // namespace host
