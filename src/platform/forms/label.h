#pragma once

#include "platform/forms/captioned_control.h"

namespace platform {

// A caption alone; it never takes the focus.
class Label final : public CaptionedControl {
public:
    static constexpr ControlKind kKind = ControlKind::Label;
    explicit Label(const ControlSite& site) : CaptionedControl(site, kKind) {}
};

}  // namespace platform
