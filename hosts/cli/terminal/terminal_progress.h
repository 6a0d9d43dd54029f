#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hosts/cli/terminal/console.h"
#include "platform/framework/progress_backend.h"

namespace cli {

// The progress line: `message`, a bar and the percentage that `fraction` (0 to 1) gives, each
// rounded down, so that 100% shows only for the whole.
std::string ProgressLine(const std::string& message, double fraction);

// The command's progress backend, installed for as long as it lives. A shown progress dialog is
// a progress line on the console when `draw` is set. The line measures the whole job: the steps
// the dialog has taken against the job's total (ExpectSteps), whatever range each block of the
// job sets; it never goes back, and shows 100% once, when the dialog is hidden at the end of the
// job. Whether drawn or not, a stop signal noted by an InterruptWatch presses the dialog's Cancel
// at its next change.
class TerminalProgress final : public platform::ProgressBackend {
public:
    TerminalProgress(Console& console, bool draw);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // The number of steps the next dialog will take in all; without it, each range the dialog
    // sets is measured on its own.
    void ExpectSteps(std::int64_t total) noexcept { expected_steps_ = total; }

    std::unique_ptr<platform::ProgressView> Open(platform::ITrackCancel* tracker, std::int32_t window) override;

private:
    friend class TerminalProgressView;
    Console& console_;
    bool draw_;
    bool cancelled_ = false;  // a stop signal has pressed the Cancel of a dialog
    std::int64_t expected_steps_ = 0;
    platform::ProgressBackend* replaced_;
};

}  // namespace cli
