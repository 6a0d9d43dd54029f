#pragma once

#include <string>

#include "platform/forms/control.h"

namespace platform {

// A control that shows a caption of its own: frames, labels, buttons and option buttons.
class CaptionedControl : public Control {
public:
    const std::string& Caption() const noexcept { return caption_; }
    void PutCaption(std::string value) { Assign(caption_, std::move(value), ControlProperty::Caption); }

protected:
    using Control::Control;

private:
    std::string caption_;
};

}  // namespace platform
