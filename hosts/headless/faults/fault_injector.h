#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/com_error.h"
#include "platform/com/host_call.h"

namespace headless {

// Counts the host calls of a run and makes the Nth one fail with a chosen HRESULT and
// description. While installed it also keeps the names of the calls it saw, so that a sweep
// knows how many calls a run makes and which one it failed.
class FaultInjector final : public platform::HostCallObserver {
public:
    FaultInjector();
    ~FaultInjector();
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    // The call numbered `n` (1 for the first call after this) fails; 0 fails none.
    void FailCall(std::size_t n, platform::HRESULT hr = platform::E_FAIL,
                  std::string description = "The host call failed.");

    std::size_t CallCount() const { return calls_.size(); }
    const std::vector<std::string>& Calls() const { return calls_; }
    // The member that was made to fail, or empty when none was.
    const std::string& FailedCall() const { return failed_; }

    void OnHostCall(const char* member) override;

private:
    std::vector<std::string> calls_;
    std::size_t fail_at_ = 0;
    platform::HRESULT hr_ = platform::E_FAIL;
    std::string description_;
    std::string failed_;
};

}  // namespace headless
