/*
 * Shows the platform's progress dialogs as one console line and turns a noted stop signal into a
 * press of Cancel. Open makes a view for each dialog; the platform reports changes to the view,
 * which counts the steps and draws through the backend's console. The cancelled state sits in the
 * backend, so it is shared by the views it opens.
 */
#include "hosts/cli/terminal/terminal_progress.h"

#include <algorithm>
#include <cmath>

#include "hosts/cli/terminal/interrupt_watch.h"
#include "platform/framework/progressor.h"

namespace cli {

constexpr int kBarWidth = 30;

// A fraction of 0.5 gives 15 '#', 15 '.' and 50%; 0.999 gives 29 '#' and 99%. The clamp also keeps
// the count of dots from wrapping below zero.
std::string ProgressLine(const std::string& message, double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    const auto filled = static_cast<std::size_t>(std::floor(fraction * kBarWidth));
    std::string line = message;
    line += " [";
    line.append(filled, '#');
    line.append(static_cast<std::size_t>(kBarWidth) - filled, '.');
    line += "] ";
    line += std::to_string(static_cast<int>(std::floor(fraction * 100.0)));
    line += '%';
    return line;
}

class TerminalProgressView final : public platform::ProgressView {
public:
    // The total is copied here, so a call of ExpectSteps reaches only the views opened after it.
    TerminalProgressView(TerminalProgress& backend, platform::ITrackCancel* tracker)
        : backend_(backend), tracker_(tracker), expected_steps_(backend.expected_steps_) {}
    ~TerminalProgressView() override { backend_.console_.EndProgress(); }
    TerminalProgressView(const TerminalProgressView&) = delete;
    TerminalProgressView& operator=(const TerminalProgressView&) = delete;

    void Changed(const platform::ProgressState& state, platform::ProgressChange change) override {
        // Comes before the test of draw_, so that Cancel works without a drawn line. The flag lets
        // the backend press it once, however many changes follow.
        if (InterruptWatch::Interrupted() && !backend_.cancelled_ && tracker_ != nullptr) {
            backend_.cancelled_ = true;
            tracker_->Cancel();
        }
        if (change == platform::ProgressChange::Step) ++steps_;
        if (!backend_.draw_) return;
        const std::string& message = state.message.empty() ? state.title : state.message;
        if (change == platform::ProgressChange::Hide) {
            // A job that was not stopped hides its dialog once it has written its last cell.
            if (!backend_.cancelled_ && steps_ > 0) backend_.console_.DrawProgress(ProgressLine(message, 1.0));
            backend_.console_.EndProgress();
            return;
        }
        if (!state.shown) return;
        // A new range can make Done fall back towards 0; the maximum keeps the line where it was.
        fraction_ = std::max(fraction_, Done(state));
        backend_.console_.DrawProgress(ProgressLine(message, fraction_));
    }

private:
    // The share of the job done: the steps before the current one, which is still being written.
    double Done(const platform::ProgressState& state) const {
        // With 200 steps expected, the 51st step shows 50 / 200, or 25%. The lower bound of 0
        // covers changes that come before the first step.
        if (expected_steps_ > 0) {
            return static_cast<double>(std::max<std::int64_t>(steps_ - 1, 0)) / static_cast<double>(expected_steps_);
        }
        // Both ends of the range count: position 4 in 1 to 10 gives 3 / 10. A range whose end lies
        // below its start gives 0.
        const double span = static_cast<double>(state.max_range) - state.min_range + 1.0;
        const double reached = static_cast<double>(state.position) - state.min_range;
        return span > 0.0 ? reached / span : 0.0;
    }

    TerminalProgress& backend_;
    platform::ITrackCancel* tracker_;  // the dialog's, which outlives its view
    std::int64_t expected_steps_;
    std::int64_t steps_ = 0;
    double fraction_ = 0.0;
};

TerminalProgress::TerminalProgress(Console& console, bool draw)
    : console_(console), draw_(draw), replaced_(platform::CurrentProgressBackend()) {
    platform::SetProgressBackend(this);
}

TerminalProgress::~TerminalProgress() { platform::SetProgressBackend(replaced_); }

// The view keeps a reference to this backend and must be destroyed before it.
std::unique_ptr<platform::ProgressView> TerminalProgress::Open(platform::ITrackCancel* tracker, std::int32_t) {
    return std::make_unique<TerminalProgressView>(*this, tracker);
}

}  // namespace cli
