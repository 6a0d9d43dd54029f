#include "platform/forms/controls.h"

namespace platform {

void CommandButton::Click() {
    // The handler may unload the form and with it this button: run a copy, touch nothing after.
    const std::function<void()> handler = click_;
    if (handler) handler();
}

void ComboBox::AddItem(std::string item) {
    list_.push_back(std::move(item));
    Changed(ControlProperty::List);
}

const std::string& ComboBox::List(std::int32_t index) const {
    if (index < 0 || index >= ListCount()) throw MakeFormsError(kInvalidPropertyArrayIndex);
    return list_[static_cast<std::size_t>(index)];
}

void ComboBox::PutListIndex(std::int32_t index) {
    if (index < -1 || index >= ListCount()) throw MakeFormsError(kInvalidPropertyValue);
    PutText(index == -1 ? std::string() : list_[static_cast<std::size_t>(index)]);
    Assign(list_index_, index, ControlProperty::ListIndex);
}

}  // namespace platform
