#pragma once

#include "platform/forms/captioned_control.h"

namespace platform {

// A captioned box that holds other controls: disabling or hiding it puts them out of reach.
class Frame final : public CaptionedControl {
public:
    static constexpr ControlKind kKind = ControlKind::Frame;
    explicit Frame(const ControlSite& site) : CaptionedControl(site, kKind) {}
};

}  // namespace platform
