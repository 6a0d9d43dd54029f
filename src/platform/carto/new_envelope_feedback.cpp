/*
 * Tracks a rectangle dragged on a map display, from an anchor corner to a free one. Start sets
 * both corners, MoveTo shifts the free one and redraws, and Stop erases the band and returns the
 * rectangle. PutDisplay belongs before Start if the band is to be visible from the beginning.
 */
#include "platform/carto/feedback.h"

#include <algorithm>

#include "platform/com/com_object.h"
#include "platform/com/host_call.h"
#include "platform/geometry/envelope.h"
#include "platform/geometry/point.h"

namespace platform {
namespace {

// Anchors one corner at Start; the opposite corner follows MoveTo. The display draws the band.
class NewEnvelopeFeedback final : public ComObject<INewEnvelopeFeedback> {
public:
    void PutDisplay(IScreenDisplay* display) override {
        HostCall("IDisplayFeedback.Display");
        display_ = ComPtr<IScreenDisplay>(display);
    }

    void Start(IPoint* point) override {
        HostCall("INewEnvelopeFeedback.Start");
        if (point == nullptr) throw ComError(kObjectNotSet);
        // Both corners start on the same point, so Stop without a MoveTo returns a rectangle of
        // zero size.
        anchor_x_ = free_x_ = point->X();
        anchor_y_ = free_y_ = point->Y();
        started_ = true;
        Draw();
    }

    void MoveTo(IPoint* point) override {
        HostCall("IDisplayFeedback.MoveTo");
        if (point == nullptr) throw ComError(kObjectNotSet);
        // Moves before Start or after Stop are ignored, though a null point still raises the error
        // above.
        if (!started_) return;
        free_x_ = point->X();
        free_y_ = point->Y();
        Draw();
    }

    ComPtr<IEnvelope> Stop() override {
        HostCall("INewEnvelopeFeedback.Stop");
        if (!started_) return nullptr;
        started_ = false;
        if (display_) display_->EraseRubberBand();
        ComPtr<IEnvelope> envelope = NewEnvelope();
        // The drag may go in any direction, so the corners are sorted: from (10, 10) to (4, 12)
        // gives 4, 10, 10, 12.
        envelope->PutCoords(std::min(anchor_x_, free_x_), std::min(anchor_y_, free_y_), std::max(anchor_x_, free_x_),
                            std::max(anchor_y_, free_y_));
        return envelope;
    }

private:
    void Draw() {
        // Without a display nothing is drawn, but the corners are still tracked.
        if (display_) display_->DrawRubberBand(anchor_x_, anchor_y_, free_x_, free_y_);
    }

    ComPtr<IScreenDisplay> display_;
    bool started_ = false;
    double anchor_x_ = 0.0, anchor_y_ = 0.0, free_x_ = 0.0, free_y_ = 0.0;
};

}  // namespace

ComPtr<INewEnvelopeFeedback> NewNewEnvelopeFeedback() { return MakeObject<NewEnvelopeFeedback>(); }

}  // namespace platform
