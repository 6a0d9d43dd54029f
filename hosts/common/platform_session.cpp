#include "hosts/common/platform_session.h"

#include <atomic>

#include "platform/classes/platform_classes.h"
#include "platform/runtime/sequential_file.h"

namespace host {
namespace {

std::atomic<const PlatformSession*> running{nullptr};

}  // namespace

PlatformSession::PlatformSession(std::shared_ptr<platform::RegistrationStore> store, const platform::UserLocale& locale)
    : replaced_store_(platform::SetRegistrationStore(std::move(store))),
      replaced_locale_(platform::CurrentUserLocale()) {
    platform::SetUserLocale(locale);
    platform::RegisterPlatformClasses();
    running = this;
}

const PlatformSession* PlatformSession::Running() noexcept { return running; }

PlatformSession::~PlatformSession() {
    running = nullptr;
    platform::CloseAll();
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
    platform::SetUserLocale(replaced_locale_);
}

}  // namespace host
