#pragma once

namespace platform {

// Watches the calls that the add-in makes into host objects. Every member of a platform or host
// object that the add-in calls announces itself here first, so that a host can count calls and
// make a chosen one fail by throwing ComError.
class HostCallObserver {
public:
    virtual void OnHostCall(const char* member) = 0;

protected:
    ~HostCallObserver() = default;
};

// Installs the process's observer; nullptr removes it.
void SetHostCallObserver(HostCallObserver* observer) noexcept;

namespace detail {
extern HostCallObserver* g_host_call_observer;
}

// Announces a call of `member`, a name such as "IRasterProps.Width".
inline void HostCall(const char* member) {
    if (detail::g_host_call_observer != nullptr) detail::g_host_call_observer->OnHostCall(member);
}

}  // namespace platform
