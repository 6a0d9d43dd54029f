/*
 * Runs a form's life: loading builds the controls through Design, showing blocks in the backend,
 * and unloading destroys the controls but keeps the form object. Three flags steer it: loaded_
 * makes repeated loads harmless, designing_ permits creating controls and silences change reports,
 * and shown_ makes each showing end once. The form owns its controls, while slots and the active
 * control are plain pointers that Discard resets along with them.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/forms/controls.h"
#include "platform/forms/option_button.h"

namespace platform {

ControlSlotBase::ControlSlotBase(Form& form) : form_(form) { form.Register(*this); }

void ControlSlotBase::LoadForm() const { form_.Load(); }

void ControlSlotBase::ThrowNotCreated() {
    throw std::logic_error("the form's design step created no control for this slot");
}

// Discard is not used here: slots that are members of the derived form are already destroyed, and
// clearing them would touch dead objects.
Form::~Form() {
    FormsBackend& backend = CurrentFormsBackend();
    if (shown_) backend.ShowingEnded(*this);
    if (loaded_) backend.FormUnloading(*this);
}

void Form::Load() {
    if (loaded_) return;
    // Set before Design runs, because reaching a slot or property in there calls Load again; that
    // call must return at once, not start a second design.
    loaded_ = true;
    designing_ = true;
    try {
        Design();
    } catch (...) {
        // Drops the half-built controls and resets loaded_, so the next access runs Design afresh.
        // The backend has not heard of this load.
        Discard();
        throw;
    }
    designing_ = false;
    CurrentFormsBackend().FormLoaded(*this);
    // Runs with designing_ off and after FormLoaded, so changes made in here are reported to a
    // backend that knows the form.
    Form_Load();
}

void Form::Unload() {
    if (!loaded_) return;
    if (shown_) EndShowing();
    CurrentFormsBackend().FormUnloading(*this);
    Discard();
}

void Form::ShowModal() {
    Load();
    if (shown_) throw MakeFormsError(kFormAlreadyDisplayed);
    shown_ = true;
    if (active_ == nullptr || !active_->CanTakeFocus()) Focus(FirstFocus());
    try {
        CurrentFormsBackend().ShowModal(*this);
    } catch (...) {
        // A handler may have hidden or unloaded the form during the call, which already ended the
        // showing; the test prevents a second ShowingEnded.
        if (shown_) EndShowing();
        throw;
    }
    // The showing is over when the call returns, whatever the backend did.
    if (shown_) EndShowing();
}

void Form::Hide() {
    Load();
    if (shown_) EndShowing();
}

const std::string& Form::Caption() {
    Load();
    return caption_;
}

void Form::PutCaption(std::string value) {
    Load();
    if (value == caption_) return;
    caption_ = std::move(value);
    Changed(FormProperty::Caption);
}

std::int32_t Form::ClientWidth() {
    Load();
    return client_width_;
}

void Form::PutClientWidth(std::int32_t value) {
    Load();
    if (value == client_width_) return;
    client_width_ = value;
    Changed(FormProperty::ClientWidth);
}

std::int32_t Form::ClientHeight() {
    Load();
    return client_height_;
}

void Form::PutClientHeight(std::int32_t value) {
    Load();
    if (value == client_height_) return;
    client_height_ = value;
    Changed(FormProperty::ClientHeight);
}

Control* Form::ActiveControl() {
    Load();
    return active_;
}

std::span<const std::unique_ptr<Control>> Form::Controls() {
    Load();
    return controls_;
}

Control* Form::FindControl(std::string_view name, std::optional<std::int16_t> index) {
    for (const auto& control : Controls()) {
        if (control->Name() == name && control->Index() == index) return control.get();
    }
    return nullptr;
}

OptionButton& Form::Create(OptionButtonArray& array, std::int16_t index, const ControlDesign& design) {
    // SiteFor throws before anything is stored, so a refused control leaves both the form and the
    // array as they were.
    auto control = std::make_unique<OptionButton>(SiteFor(array, design, index), array);
    OptionButton& created = *control;
    Adopt(std::move(control));
    array.Add(created);
    return created;
}

void Form::Register(ControlSlotBase& slot) { slots_.push_back(&slot); }

ControlSite Form::SiteFor(const ControlSlotBase& slot, const ControlDesign& design, std::optional<std::int16_t> index) {
    if (!designing_) throw std::logic_error("controls are created by the form's design step only: " + design.name);
    if (&slot.form_ != this) throw std::logic_error("control slot of another form: " + design.name);
    // A name may repeat only when both controls have an index: Opt 0 beside Opt 1 passes, a plain
    // Opt beside either throws.
    const bool name_taken = std::any_of(controls_.begin(), controls_.end(), [&](const auto& control) {
        return control->Name() == design.name && !(index && control->Index());
    });
    if (name_taken) throw std::logic_error("two controls named " + design.name);
    // Dereferencing the slot throws if its frame does not exist yet, so Design must create a frame
    // before the controls inside it.
    Frame* container = design.container != nullptr ? &**design.container : nullptr;
    if (container != nullptr && &container->Parent() != this) {
        throw std::logic_error("container of another form: " + design.name);
    }
    return ControlSite(*this, design, container, index);
}

void Form::Adopt(std::unique_ptr<Control> control) { controls_.push_back(std::move(control)); }

void Form::EndShowing() {
    // Cleared before the backend is told, so a Hide called from within ShowingEnded finds nothing
    // left to end.
    shown_ = false;
    CurrentFormsBackend().ShowingEnded(*this);
}

void Form::Focus(Control* control) {
    if (control == active_) return;
    active_ = control;
    Changed(FormProperty::ActiveControl);
}

Control* Form::FirstFocus() const {
    Control* first = nullptr;
    for (const auto& control : controls_) {
        // The strict comparison lets the earlier created control win a tie: with tab indexes 3, 1,
        // 1 the second one is chosen.
        if (control->CanTakeFocus() && (first == nullptr || control->TabIndex() < first->TabIndex())) {
            first = control.get();
        }
    }
    return first;
}

void Form::ControlChanged(Control& control, ControlProperty property) {
    if (!designing_) CurrentFormsBackend().ControlChanged(control, property);
}

void Form::Changed(FormProperty property) {
    if (!designing_) CurrentFormsBackend().FormChanged(*this, property);
}

void Form::Discard() noexcept {
    // Slots are emptied before the controls are destroyed, so none is left pointing at a dead
    // control.
    for (ControlSlotBase* slot : slots_) slot->Clear();
    active_ = nullptr;
    controls_.clear();
    caption_.clear();
    client_width_ = 0;
    client_height_ = 0;
    shown_ = false;
    designing_ = false;
    loaded_ = false;
}

}  // namespace platform
