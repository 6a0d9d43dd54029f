/*
 * Numbers the host calls as they are observed and throws at the chosen one.
 */
#include "hosts/headless/faults/fault_injector.h"

namespace headless {

FaultInjector::FaultInjector() { platform::SetHostCallObserver(this); }

FaultInjector::~FaultInjector() { platform::SetHostCallObserver(nullptr); }

void FaultInjector::FailCall(std::size_t n, platform::HRESULT hr, std::string description) {
    // Counts on from the calls already seen: after 5 of them, n = 2 fails call 7.
    fail_at_ = calls_.size() + n;
    if (n == 0) fail_at_ = 0;
    hr_ = hr;
    description_ = std::move(description);
}

void FaultInjector::OnHostCall(const char* member) {
    calls_.emplace_back(member);
    if (fail_at_ != 0 && calls_.size() == fail_at_) {
        failed_ = member;
        throw platform::ComError(hr_, description_);
    }
}

}  // namespace headless
