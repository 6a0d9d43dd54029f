#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/progress_backend.h"

namespace headless {

// One change of a progress dialog, in the order the dialog made them.
struct ProgressEvent {
    platform::ProgressChange change;
    std::int32_t value = 0;  // the number put, or the position after a step
    std::string text;        // the text put
};

// Everything one progress dialog showed.
struct ProgressLog {
    std::int32_t window = 0;
    std::vector<ProgressEvent> events;
    platform::ProgressState last;
    bool closed = false;

    std::vector<std::string> Messages() const;
    std::size_t StepCount() const;
    // The (MinRange, MaxRange) pairs in the order they were set.
    std::vector<std::pair<std::int32_t, std::int32_t>> Ranges() const;
};

// The headless progress backend: records every dialog, and presses a dialog's Cancel when told to.
class ProgressRecorder final : public platform::ProgressBackend {
public:
    ProgressRecorder();
    ~ProgressRecorder() override;
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    // The user presses Cancel once the Nth step (counted from 1 over every dialog) has been shown.
    void CancelAtStep(std::size_t n) { cancel_at_step_ = n; }

    const std::vector<std::shared_ptr<ProgressLog>>& Dialogs() const { return dialogs_; }

    std::unique_ptr<platform::ProgressView> Open(platform::ITrackCancel* tracker, std::int32_t window) override;

private:
    friend class RecordingView;
    void Stepped(platform::ITrackCancel* tracker);

    std::vector<std::shared_ptr<ProgressLog>> dialogs_;
    std::size_t cancel_at_step_ = 0;
    std::size_t steps_ = 0;
};

}  // namespace headless
