#pragma once

#include <functional>

#include "platform/forms/captioned_control.h"

namespace platform {

// A push button. Its Click handler is wired by the form's design step.
class CommandButton final : public CaptionedControl {
public:
    static constexpr ControlKind kKind = ControlKind::CommandButton;
    explicit CommandButton(const ControlSite& site) : CaptionedControl(site, kKind) {}

    void OnClick(std::function<void()> handler) { click_ = std::move(handler); }
    // Raises Click, as pressing the button does.
    void Click();

private:
    std::function<void()> click_;
};

}  // namespace platform
