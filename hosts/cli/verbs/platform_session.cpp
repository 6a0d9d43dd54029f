#include "hosts/cli/verbs/platform_session.h"

#include "platform/classes/platform_classes.h"
#include "platform/runtime/sequential_file.h"

namespace cli {

PlatformSession::PlatformSession()
    : replaced_store_(platform::SetRegistrationStore(std::make_shared<platform::MemoryRegistrationStore>())) {
    platform::RegisterPlatformClasses();
}

PlatformSession::~PlatformSession() {
    platform::CloseAll();
    platform::UnregisterPlatformClasses();
    platform::SetRegistrationStore(replaced_store_);
}

}  // namespace cli
