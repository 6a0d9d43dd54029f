/*
 * Swaps the process-wide registration store and user locale for the run's own and keeps the
 * replaced ones to put back at the end, so nested sessions must end in the reverse order of their
 * start.
 */
#include "hosts/cli/verbs/platform_session.h"

#include "platform/classes/platform_classes.h"
#include "platform/runtime/sequential_file.h"

namespace cli {

PlatformSession::PlatformSession()
    : replaced_store_(platform::SetRegistrationStore(std::make_shared<platform::MemoryRegistrationStore>())),
      replaced_locale_(platform::CurrentUserLocale()) {
    platform::UserLocale locale = platform::ReadUserLocale("");
    locale.decimal_separator = ".";
    platform::SetUserLocale(locale);
    platform::RegisterPlatformClasses();
}

PlatformSession::~PlatformSession() {
    // Files are closed first, while the run's classes and locale still stand.
    platform::CloseAll();
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
    platform::SetUserLocale(replaced_locale_);
}

}  // namespace cli
