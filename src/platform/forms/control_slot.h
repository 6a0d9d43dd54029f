#pragma once

namespace platform {

class Form;

// How a form's code reaches a control: a member of the form that loads the form when it is not
// loaded and then hands out the control its design step created. There is no other way to a
// control of a form, so no control is ever touched while its form is unloaded.
class ControlSlotBase {
public:
    ControlSlotBase(const ControlSlotBase&) = delete;
    ControlSlotBase& operator=(const ControlSlotBase&) = delete;

protected:
    // Enters the slot in `form`, which empties it when it unloads.
    explicit ControlSlotBase(Form& form);
    virtual ~ControlSlotBase() = default;

    // Loads the form when it is not loaded.
    void LoadForm() const;
    // The form's design step created no control for this slot: a fault of the form's code.
    [[noreturn]] static void ThrowNotCreated();

    Form& form_;

private:
    friend class Form;
    virtual void Clear() noexcept = 0;
};

template <class T>
class ControlSlot final : public ControlSlotBase {
public:
    explicit ControlSlot(Form& form) : ControlSlotBase(form) {}

    T& operator*() const {
        LoadForm();
        if (control_ == nullptr) ThrowNotCreated();
        return *control_;
    }
    T* operator->() const { return &**this; }

private:
    friend class Form;
    void Clear() noexcept override { control_ = nullptr; }

    T* control_ = nullptr;
};

}  // namespace platform
