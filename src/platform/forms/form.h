#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/control_slot.h"
#include "platform/forms/forms_backend.h"

namespace platform {

class OptionButton;
class OptionButtonArray;

// A form of the forms runtime. A form class derives from Form, holds a ControlSlot (or an
// OptionButtonArray) for each of its controls, creates them in Design and reacts in Form_Load
// and in the event handlers Design wires up.
//
// Lifecycle: created, not loaded (no controls) -> Load: Design creates the controls with their
// design-time values, then Form_Load runs -> shown modally / hidden -> Unload: the controls and
// their states are gone, the form object and its own members stay. Reaching a control, or any
// property of the form, loads it first.
class Form {
public:
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Nothing when the form is loaded already.
    void Load();
    // Ends a showing, then destroys the controls. Nothing when the form is not loaded.
    void Unload();
    // Loads the form when needed and shows it modally: returns only once it is hidden or
    // unloaded; showings nest. A form shown already raises 400 "Form already displayed; can't
    // show modally". The focus goes to the control that had it, or when that one cannot take
    // it, to the one with the lowest TabIndex that can.
    void ShowModal();
    // Loads the form when needed and ends its showing; it stays loaded.
    void Hide();

    bool IsLoaded() const noexcept { return loaded_; }
    bool IsShown() const noexcept { return shown_; }

    // Properties of the loaded form; client sizes in twips.
    const std::string& Caption();
    void PutCaption(std::string value);
    std::int32_t ClientWidth();
    void PutClientWidth(std::int32_t value);
    std::int32_t ClientHeight();
    void PutClientHeight(std::int32_t value);
    // The control with the keyboard focus; nullptr before the first showing of a load, or when
    // no control can take it.
    Control* ActiveControl();

    // The controls in the order Design created them.
    std::span<const std::unique_ptr<Control>> Controls();
    // The control of that name (an element of a control array also by its index), or nullptr.
    Control* FindControl(std::string_view name, std::optional<std::int16_t> index = std::nullopt);

protected:
    Form() = default;

    // Runs at every load: sets the form's caption and client size, creates every control with
    // its design-time values (Create, then Put... of its own properties) and wires its event
    // handlers. The backend hears of none of it until the form is loaded.
    virtual void Design() = 0;
    // Runs at every load, after Design.
    virtual void Form_Load() {}

    template <class T>
    T& Create(ControlSlot<T>& slot, const ControlDesign& design);
    OptionButton& Create(OptionButtonArray& array, std::int16_t index, const ControlDesign& design);

private:
    friend class Control;
    friend class ControlSlotBase;

    void Register(ControlSlotBase& slot);
    // Checks that a control may be created now, into this form, and says where it goes.
    ControlSite SiteFor(const ControlSlotBase& slot, const ControlDesign& design, std::optional<std::int16_t> index);
    void Adopt(std::unique_ptr<Control> control);
    void EndShowing();
    void Focus(Control* control);
    Control* FirstFocus() const;
    void ControlChanged(Control& control, ControlProperty property);
    void Changed(FormProperty property);
    void Discard() noexcept;

    std::vector<ControlSlotBase*> slots_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::string caption_;
    std::int32_t client_width_ = 0;
    std::int32_t client_height_ = 0;
    Control* active_ = nullptr;
    bool loaded_ = false;
    bool designing_ = false;
    bool shown_ = false;
};

template <class T>
T& Form::Create(ControlSlot<T>& slot, const ControlDesign& design) {
    static_assert(std::is_base_of_v<Control, T>);
    if (slot.control_ != nullptr) throw std::logic_error("control created twice: " + design.name);
    auto control = std::make_unique<T>(SiteFor(slot, design, std::nullopt));
    T& created = *control;
    Adopt(std::move(control));
    slot.control_ = &created;
    return created;
}

}  // namespace platform
