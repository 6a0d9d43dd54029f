#include "platform/forms/control.h"

#include "platform/com/com_error.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

namespace platform {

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
