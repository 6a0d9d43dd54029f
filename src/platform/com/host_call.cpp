/*
 * Holds the process-wide observer pointer that HostCall tests on each announcement.
 */
#include "platform/com/host_call.h"

namespace platform {

namespace detail {
HostCallObserver* g_host_call_observer = nullptr;
}

void SetHostCallObserver(HostCallObserver* observer) noexcept { detail::g_host_call_observer = observer; }

}  // namespace platform
