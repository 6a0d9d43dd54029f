#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/com/com_error.h"

namespace platform {

// The errors the forms runtime raises itself, with the runtime's texts.
enum FormsError : std::int32_t {
    kControlArrayElementMissing = 340,
    kInvalidPropertyValue = 380,
    kInvalidPropertyArrayIndex = 381,
    kFormAlreadyDisplayed = 400,
};

ComError MakeFormsError(FormsError number);

class Form;
class Frame;
template <class T>
class ControlSlot;

enum class ControlKind : std::uint8_t { Frame, ComboBox, OptionButton, TextBox, CommandButton, Label, CommonDialog };

// What a backend that mirrors the controls is told has changed.
enum class ControlProperty : std::uint8_t {
    Caption,
    Text,
    List,
    ListIndex,
    Value,
    Left,
    Top,
    Width,
    Height,
    TabIndex,
    Enabled,
    Visible
};

// The design-time values every control has, given by a form's design step. Positions are in
// twips, relative to the container: the form's client area when no frame is named.
struct ControlDesign {
    std::string name;
    const ControlSlot<Frame>* container = nullptr;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int16_t tab_index = 0;
};

// Where a new control goes: only a form, while it loads, makes one.
class ControlSite {
private:
    friend class Form;
    friend class Control;
    ControlSite(Form& form, const ControlDesign& design, Frame* container, std::optional<std::int16_t> index)
        : form_(form), design_(design), container_(container), index_(index) {}

    Form& form_;
    const ControlDesign& design_;
    Frame* container_;
    std::optional<std::int16_t> index_;
};

// A control of a loaded form. It lives from its form's load to its unload; the form's code
// reaches it through a ControlSlot, which loads the form first.
class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind Kind() const noexcept { return kind_; }
    const std::string& Name() const noexcept { return name_; }
    // The element's index for an element of a control array.
    std::optional<std::int16_t> Index() const noexcept { return index_; }
    Form& Parent() const noexcept { return form_; }
    // The frame that holds the control; nullptr when the form itself does.
    Frame* Container() const noexcept { return container_; }

    std::int32_t Left() const noexcept { return left_; }
    void PutLeft(std::int32_t value) { Assign(left_, value, ControlProperty::Left); }
    std::int32_t Top() const noexcept { return top_; }
    std::int32_t Width() const noexcept { return width_; }
    void PutWidth(std::int32_t value) { Assign(width_, value, ControlProperty::Width); }
    std::int32_t Height() const noexcept { return height_; }
    std::int16_t TabIndex() const noexcept { return tab_index_; }
    void PutTabIndex(std::int16_t value) { Assign(tab_index_, value, ControlProperty::TabIndex); }
    bool Enabled() const noexcept { return enabled_; }
    void PutEnabled(bool value) { Assign(enabled_, value, ControlProperty::Enabled); }
    bool Visible() const noexcept { return visible_; }
    void PutVisible(bool value) { Assign(visible_, value, ControlProperty::Visible); }

    // A person can reach the control: it and every frame around it are enabled and visible.
    bool IsAvailable() const noexcept;
    // The control can hold the keyboard focus: it is available and of a kind that takes it
    // (labels, frames and the common dialog never do).
    bool CanTakeFocus() const noexcept;
    // Moves the focus here; raises 5 "Invalid procedure call or argument" when the form is not
    // shown or the control cannot take the focus.
    void SetFocus();

protected:
    Control(const ControlSite& site, ControlKind kind);

    // Stores a new value and tells the backend when it differs from the old one.
    template <class V>
    void Assign(V& member, V value, ControlProperty property) {
        if (member == value) return;
        member = std::move(value);
        Changed(property);
    }
    void Changed(ControlProperty property);

private:
    Form& form_;
    ControlKind kind_;
    std::string name_;
    std::optional<std::int16_t> index_;
    Frame* container_;
    std::int32_t left_;
    std::int32_t top_;
    std::int32_t width_;
    std::int32_t height_;
    std::int16_t tab_index_;
    bool enabled_ = true;
    bool visible_ = true;
};

// Checked downcast by kind: the control as T, or nullptr when it is another kind.
template <class T>
T* ControlCast(Control* control) noexcept {
    return control != nullptr && control->Kind() == T::kKind ? static_cast<T*>(control) : nullptr;
}

}  // namespace platform
