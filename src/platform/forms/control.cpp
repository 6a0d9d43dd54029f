/*
 * Holds what controls of every kind share: their start values from the design, the tests for being
 * reachable and focusable, and the way to their form. A control neither moves the focus nor calls
 * the backend itself; it asks its form, which records the focus and decides whether a change is
 * reported.
 */
#include "platform/forms/control.h"

#include "platform/com/com_error.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace platform {

ComError MakeFormsError(FormsError number) {
    switch (number) {
        case kControlArrayElementMissing: return ComError(number, "Control array element doesn't exist");
        case kInvalidPropertyValue: return ComError(number, "Invalid property value");
        case kInvalidPropertyArrayIndex: return ComError(number, "Invalid property array index");
        case kFormAlreadyDisplayed: return ComError(number, "Form already displayed; can't show modally");
    }
    // Reached only by a number that is none of the enumerators; it is kept, with an empty text.
    return ComError(number, "");
}

Control::Control(const ControlSite& site, ControlKind kind)
    : form_(site.form_),
      kind_(kind),
      name_(site.design_.name),
      index_(site.index_),
      container_(site.container_),
      left_(site.design_.left),
      top_(site.design_.top),
      width_(site.design_.width),
      height_(site.design_.height),
      tab_index_(site.design_.tab_index) {}

bool Control::IsAvailable() const noexcept {
    // Walks outward through the containers, so an enabled button inside a hidden frame is
    // unavailable. A null container means the form itself and ends the walk.
    for (const Control* c = this; c != nullptr; c = c->container_) {
        if (!c->enabled_ || !c->visible_) return false;
    }
    return true;
}

bool Control::CanTakeFocus() const noexcept {
    switch (kind_) {
        case ControlKind::Frame:
        case ControlKind::Label:
        case ControlKind::CommonDialog: return false;
        case ControlKind::ComboBox:
        case ControlKind::OptionButton:
        case ControlKind::TextBox:
        case ControlKind::CommandButton: return IsAvailable();
    }
    return false;
}

void Control::SetFocus() {
    if (!form_.IsShown() || !CanTakeFocus()) throw ComError(kInvalidProcedureCall);
    form_.Focus(this);
}

void Control::Changed(ControlProperty property) { form_.ControlChanged(*this, property); }

}  // namespace platform
