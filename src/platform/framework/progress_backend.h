#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct ITrackCancel;

// What a progress dialog shows at a moment.
struct ProgressState {
    std::string title;
    std::string description;
    std::string message;
    bool cancel_enabled = false;
    std::int32_t animation = 0;
    std::int32_t min_range = 0;
    std::int32_t max_range = 100;
    std::int32_t step_value = 1;
    std::int32_t position = 0;  // within the range; each step moves it by the step value
    bool shown = false;
};

// Which member of the dialog was called; every call is reported, also one that sets a value the
// dialog already had.
enum class ProgressChange {
    Title,
    Description,
    CancelEnabled,
    Animation,
    MinRange,
    MaxRange,
    StepValue,
    Step,
    Message,
    Show,
    Hide
};

// How a host presents one progress dialog. The dialog calls it after every call of one of its
// members; the view goes away with the dialog. A view whose user presses Cancel tells the dialog's
// tracker.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void Changed(const ProgressState& state, ProgressChange change) = 0;
};

class ProgressBackend {
public:
    virtual ~ProgressBackend() = default;
    virtual std::unique_ptr<ProgressView> Open(ITrackCancel* tracker, std::int32_t window) = 0;
};

// Installs the process's progress backend; nullptr leaves dialogs unseen.
void SetProgressBackend(ProgressBackend* backend) noexcept;
ProgressBackend* CurrentProgressBackend() noexcept;

}  // namespace platform
