#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/framework/progress_backend.h"

namespace host {

// The share of a whole export done, as a progress view shows it. A whole-grid export sets its
// progress dialog's range afresh for each block, so the dialog's own position starts again each
// block; this counts the dialog's steps against the job's total (ReadPlan::steps) instead. The
// share never goes back, and reaches 1 only when the dialog is hidden after the job's last step:
// until then the current step is still being written.
class JobProgress {
public:
    // `total_steps` 0: each range the dialog sets is measured on its own.
    explicit JobProgress(std::int64_t total_steps) noexcept : total_steps_(total_steps) {}

    // Takes one change of the dialog and gives the share done after it. `stopped`: the job was
    // cancelled, so a Hide does not complete it.
    double Changed(const platform::ProgressState& state, platform::ProgressChange change, bool stopped) noexcept {
        if (change == platform::ProgressChange::Step) ++steps_;
        if (change == platform::ProgressChange::Hide) {
            if (!stopped && steps_ > 0) done_ = 1.0;
            return done_;
        }
        if (state.shown) done_ = std::max(done_, Before(state));
        return done_;
    }

    double Done() const noexcept { return done_; }
    bool Stepped() const noexcept { return steps_ > 0; }

private:
    // The steps before the current one, which is still being written.
    double Before(const platform::ProgressState& state) const noexcept {
        if (total_steps_ > 0) {
            return static_cast<double>(std::max<std::int64_t>(steps_ - 1, 0)) / static_cast<double>(total_steps_);
        }
        const double span = static_cast<double>(state.max_range) - state.min_range + 1.0;
        const double reached = static_cast<double>(state.position) - state.min_range;
        return span > 0.0 ? std::clamp(reached / span, 0.0, 1.0) : 0.0;
    }

    std::int64_t total_steps_;
    std::int64_t steps_ = 0;
    double done_ = 0.0;
};

}  // namespace host
