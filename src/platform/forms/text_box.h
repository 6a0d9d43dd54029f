/*
 * Holds a text box's text and hands each new value to Assign along with the Text property, instead
 * of writing the field directly.
 */
#pragma once

#include <string>

#include "platform/forms/control.h"

namespace platform {

// A one-line text box.
class TextBox final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::TextBox;
    explicit TextBox(const ControlSite& site) : Control(site, kKind) {}

    const std::string& Text() const noexcept { return text_; }
    void PutText(std::string value) { Assign(text_, std::move(value), ControlProperty::Text); }

private:
    std::string text_;
};

}  // namespace platform
