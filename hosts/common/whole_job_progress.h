#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/framework/progress_backend.h"

namespace host {

// The share of a whole export that one progress dialog has done, for a host that shows one bar
// for the job although the add-in sets a new range for each block of it.
//
// With the job's total of steps known (one per column of the ZMAP formats, one per row of GXF),
// the share is the steps before the current one, which is still being written, against that
// total; without it, the position within the range the dialog sets. Only changes while the
// dialog is shown move it, and it never goes back. Once the dialog is hidden after at least one
// step, the job is whole, unless it was stopped first (Stop).
class WholeJobProgress {
public:
    // `expected_steps`: the job's total; 0 when it is not known.
    explicit WholeJobProgress(std::int64_t expected_steps = 0) noexcept : expected_steps_(expected_steps) {}

    // Takes in one change of the dialog, as its view is told it.
    void Take(const platform::ProgressState& state, platform::ProgressChange change) noexcept {
        if (change == platform::ProgressChange::Step) ++steps_;
        if (change == platform::ProgressChange::Hide) {
            if (steps_ > 0 && !stopped_) done_ = 1.0;
            return;
        }
        if (state.shown) done_ = std::max(done_, Reached(state));
    }

    // The job was cancelled: hiding the dialog does not make it whole.
    void Stop() noexcept { stopped_ = true; }

    bool KnowsTotal() const noexcept { return expected_steps_ > 0; }
    // From 0 to 1; 1 only for the whole job.
    double Done() const noexcept { return done_; }

private:
    double Reached(const platform::ProgressState& state) const noexcept {
        if (expected_steps_ > 0) {
            const auto before = static_cast<double>(std::max<std::int64_t>(steps_ - 1, 0));
            return std::min(before / static_cast<double>(expected_steps_), 1.0);
        }
        const double span = static_cast<double>(state.max_range) - state.min_range + 1.0;
        const double reached = static_cast<double>(state.position) - state.min_range;
        return span > 0.0 ? std::clamp(reached / span, 0.0, 1.0) : 0.0;
    }

    std::int64_t expected_steps_;
    std::int64_t steps_ = 0;
    double done_ = 0.0;
    bool stopped_ = false;
};

}  // namespace host
