#include "hosts/cli/terminal/terminal_progress.h"

#include <algorithm>
#include <cmath>

#include "hosts/cli/terminal/interrupt_watch.h"
#include "platform/framework/track_cancel.h"

namespace cli {

constexpr int kBarWidth = 30;

std::string ProgressLine(const platform::ProgressState& state) {
    const double span = static_cast<double>(state.max_range) - state.min_range;
    const double reached = static_cast<double>(state.position) - state.min_range;
    const double fraction = span > 0.0 ? std::clamp(reached / span, 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(std::lround(fraction * kBarWidth));
    std::string line = state.message.empty() ? state.title : state.message;
    line += " [";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    line += "] ";
    line += std::to_string(std::lround(fraction * 100.0));
    line += '%';
    return line;
}

class TerminalProgressView final : public platform::ProgressView {
public:
    TerminalProgressView(TerminalProgress& backend, platform::ITrackCancel* tracker)
        : backend_(backend), tracker_(tracker) {}
    ~TerminalProgressView() override { backend_.console_.EndProgress(); }
    TerminalProgressView(const TerminalProgressView&) = delete;
    TerminalProgressView& operator=(const TerminalProgressView&) = delete;

    void Changed(const platform::ProgressState& state, platform::ProgressChange change) override {
        if (InterruptWatch::Interrupted() && !backend_.cancelled_ && tracker_ != nullptr) {
            backend_.cancelled_ = true;
            tracker_->Cancel();
        }
        if (!backend_.draw_) return;
        if (change == platform::ProgressChange::Hide || !state.shown) {
            backend_.console_.EndProgress();
            return;
        }
        backend_.console_.DrawProgress(ProgressLine(state));
    }

private:
    TerminalProgress& backend_;
    platform::ITrackCancel* tracker_;  // the dialog's, which outlives its view
};

TerminalProgress::TerminalProgress(Console& console, bool draw)
    : console_(console), draw_(draw), replaced_(platform::CurrentProgressBackend()) {
    platform::SetProgressBackend(this);
}

TerminalProgress::~TerminalProgress() { platform::SetProgressBackend(replaced_); }

std::unique_ptr<platform::ProgressView> TerminalProgress::Open(platform::ITrackCancel* tracker, std::int32_t) {
    return std::make_unique<TerminalProgressView>(*this, tracker);
}

}  // namespace cli
