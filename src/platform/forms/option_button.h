#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/forms/control_slot.h"
#include "platform/forms/controls.h"

namespace platform {

class OptionButtonArray;

// An element of an option-button control array; Index() is its index in the array.
class OptionButton final : public CaptionedControl {
public:
    static constexpr ControlKind kKind = ControlKind::OptionButton;
    OptionButton(const ControlSite& site, OptionButtonArray& array) : CaptionedControl(site, kKind), array_(array) {}

    bool Value() const noexcept { return value_; }
    // True chooses this element: the other elements of the array are cleared and, when this one
    // was not chosen already, the array's Click is raised with its index. False clears it alone.
    void PutValue(bool value);

private:
    friend class OptionButtonArray;
    void Unchoose();

    OptionButtonArray& array_;
    bool value_ = false;
};

// A form's option-button control array: its elements by index, loading the form on demand
// like a ControlSlot, and the array's one Click handler, which gets the chosen element's index.
class OptionButtonArray final : public ControlSlotBase {
public:
    explicit OptionButtonArray(Form& form) : ControlSlotBase(form) {}

    // The element `index`; raises 340 "Control array element doesn't exist" for an index the
    // form's design did not create.
    OptionButton& operator()(std::int16_t index) const;

    // Wired by the form's design step, like the handlers of single controls.
    void OnClick(std::function<void(std::int16_t)> handler) { click_ = std::move(handler); }

private:
    friend class Form;
    friend class OptionButton;
    void Clear() noexcept override;
    void Add(OptionButton& element);
    void Chosen(OptionButton& element);

    std::map<std::int16_t, OptionButton*> elements_;
    std::function<void(std::int16_t)> click_;
};

}  // namespace platform
