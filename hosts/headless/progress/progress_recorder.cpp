/*
 * Records every change of every progress dialog and can cancel at a chosen step. Open creates a
 * log and a view that share it; the view appends each change, and on a step calls back to Stepped,
 * which counts over all dialogs. Shared ownership keeps a log readable after its view is gone, but
 * views hold a plain reference to the recorder, which must outlive them.
 */
#include "hosts/headless/progress/progress_recorder.h"

#include "platform/com/com_ptr.h"
#include "platform/framework/progressor.h"

namespace headless {

using platform::ProgressChange;

std::vector<std::string> ProgressLog::Messages() const {
    std::vector<std::string> messages;
    for (const ProgressEvent& e : events) {
        if (e.change == ProgressChange::Message) messages.push_back(e.text);
    }
    return messages;
}

std::size_t ProgressLog::StepCount() const {
    std::size_t steps = 0;
    for (const ProgressEvent& e : events) steps += e.change == ProgressChange::Step ? 1 : 0;
    return steps;
}

// A pair is completed by each MaxRange, using the latest MinRange or 0 if none came yet. Min 1,
// Max 10, Max 20 gives (1, 10) and (1, 20); a MinRange with no MaxRange after it adds nothing.
std::vector<std::pair<std::int32_t, std::int32_t>> ProgressLog::Ranges() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    std::int32_t min = 0;
    for (const ProgressEvent& e : events) {
        if (e.change == ProgressChange::MinRange) min = e.value;
        if (e.change == ProgressChange::MaxRange) ranges.emplace_back(min, e.value);
    }
    return ranges;
}

class RecordingView final : public platform::ProgressView {
public:
    RecordingView(ProgressRecorder& recorder, std::shared_ptr<ProgressLog> log, platform::ITrackCancel* tracker)
        : recorder_(recorder), log_(std::move(log)), tracker_(tracker) {}
    // Only destruction marks the log closed; a Hide is just another event.
    ~RecordingView() override { log_->closed = true; }

    void Changed(const platform::ProgressState& now, ProgressChange change) override {
        ProgressEvent event{change, 0, {}};
        switch (change) {
            case ProgressChange::Title: event.text = now.title; break;
            case ProgressChange::Description: event.text = now.description; break;
            case ProgressChange::Message: event.text = now.message; break;
            case ProgressChange::CancelEnabled: event.value = now.cancel_enabled ? 1 : 0; break;
            case ProgressChange::Animation: event.value = now.animation; break;
            case ProgressChange::MinRange: event.value = now.min_range; break;
            case ProgressChange::MaxRange: event.value = now.max_range; break;
            case ProgressChange::StepValue: event.value = now.step_value; break;
            case ProgressChange::Step: event.value = now.position; break;
            case ProgressChange::Show:
            case ProgressChange::Hide: break;
        }
        log_->events.push_back(std::move(event));
        log_->last = now;
        // Comes after the event and state are stored, so whatever reacts to the cancel finds this
        // step already in the log.
        if (change == ProgressChange::Step) recorder_.Stepped(tracker_.Get());
    }

private:
    ProgressRecorder& recorder_;
    std::shared_ptr<ProgressLog> log_;
    platform::ComPtr<platform::ITrackCancel> tracker_;
};

ProgressRecorder::ProgressRecorder() { platform::SetProgressBackend(this); }

// Leaves no backend set, rather than bringing back an earlier one.
ProgressRecorder::~ProgressRecorder() { platform::SetProgressBackend(nullptr); }

std::unique_ptr<platform::ProgressView> ProgressRecorder::Open(platform::ITrackCancel* tracker, std::int32_t window) {
    auto log = std::make_shared<ProgressLog>();
    log->window = window;
    dialogs_.push_back(log);
    return std::make_unique<RecordingView>(*this, log, tracker);
}

void ProgressRecorder::Stepped(platform::ITrackCancel* tracker) {
    ++steps_;
    // Zero means never cancel. The test is for equality, so the press happens at one step only:
    // with CancelAtStep(3) and a first dialog of two steps, it falls on the first step of the
    // second dialog. A number already passed has no effect.
    if (cancel_at_step_ != 0 && steps_ == cancel_at_step_ && tracker != nullptr) tracker->Cancel();
}

}  // namespace headless
