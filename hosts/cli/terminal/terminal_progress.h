#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hosts/cli/terminal/console.h"
#include "platform/framework/progress_backend.h"

namespace cli {

// The progress line of a dialog at a moment: its message (or, before there is one, its title),
// a bar and the percentage of its range that its position has reached.
std::string ProgressLine(const platform::ProgressState& state);

// The command's progress backend, installed for as long as it lives. A shown progress dialog is
// a progress line on the console when `draw` is set. Whether drawn or not, a Ctrl-C noted by an
// InterruptWatch presses the dialog's Cancel at its next change.
class TerminalProgress final : public platform::ProgressBackend {
public:
    TerminalProgress(Console& console, bool draw);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    std::unique_ptr<platform::ProgressView> Open(platform::ITrackCancel* tracker, std::int32_t window) override;

    // Whether a Ctrl-C pressed the Cancel of a dialog.
    bool Cancelled() const noexcept { return cancelled_; }

private:
    friend class TerminalProgressView;
    Console& console_;
    bool draw_;
    bool cancelled_ = false;
    platform::ProgressBackend* replaced_;
};

}  // namespace cli
