/*
 * Swaps in a host's registration store, user locale and platform classes on construction and
 * undoes this on destruction; the session mark is taken first and given up last.
 */
#include "hosts/common/platform_session.h"

#include <stdexcept>
#include <thread>

#include "platform/classes/platform_classes.h"
#include "platform/framework/host_session.h"
#include "platform/runtime/sequential_file.h"

namespace host {
namespace {

// Marks the session before anything of the platform is changed, so that a second one changes
// nothing.
std::shared_ptr<platform::RegistrationStore> MarkedThen(std::shared_ptr<platform::RegistrationStore> store) {
    if (!platform::MarkHostSession()) {
        throw std::logic_error("a Tallowmere platform session runs in this program already; a door borrows it");
    }
    return store;
}

}  // namespace

// replaced_store_ is declared first, so the mark is taken before the store is swapped. If
// MarkedThen throws, no destructor runs and the running session keeps its mark.
PlatformSession::PlatformSession(std::shared_ptr<platform::RegistrationStore> store, const platform::UserLocale& locale)
    : replaced_store_(platform::SetRegistrationStore(MarkedThen(std::move(store)))),
      replaced_locale_(platform::CurrentUserLocale()) {
    platform::SetUserLocale(locale);
    platform::RegisterPlatformClasses();
}

PlatformSession::~PlatformSession() {
    platform::CloseAll();
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
    platform::SetUserLocale(replaced_locale_);
    platform::UnmarkHostSession();
}

bool PlatformSession::Running() noexcept { return platform::HostSessionThread() != std::thread::id(); }

bool PlatformSession::RunningOnThisThread() noexcept {
    // Without a session the id is the default one, which no running thread has, so this gives
    // false.
    return platform::HostSessionThread() == std::this_thread::get_id();
}

}  // namespace host
