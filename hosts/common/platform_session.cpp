#include "hosts/common/platform_session.h"

#include <thread>

#include "platform/classes/platform_classes.h"
#include "platform/framework/host_session.h"
#include "platform/runtime/sequential_file.h"

namespace host {

PlatformSession::PlatformSession(std::shared_ptr<platform::RegistrationStore> store, const platform::UserLocale& locale)
    : replaced_store_(platform::SetRegistrationStore(std::move(store))),
      replaced_locale_(platform::CurrentUserLocale()) {
    platform::SetUserLocale(locale);
    platform::RegisterPlatformClasses();
    platform::SetHostSessionThread(std::this_thread::get_id());
}

PlatformSession::~PlatformSession() {
    platform::SetHostSessionThread(std::thread::id());
    platform::CloseAll();
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
    platform::SetUserLocale(replaced_locale_);
}

bool PlatformSession::Running() noexcept { return platform::HostSessionThread() != std::thread::id(); }

bool PlatformSession::RunningOnThisThread() noexcept {
    return platform::HostSessionThread() == std::this_thread::get_id();
}

}  // namespace host
