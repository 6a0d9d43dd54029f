/*
 * Makes the elements of an option-button array exclude each other: choosing one clears the rest,
 * then runs the array's Click handler. The array keeps plain pointers to its elements and does not
 * delete them.
 */
#include "platform/forms/option_button.h"

#include <stdexcept>

namespace platform {

void OptionButton::PutValue(bool value) {
    if (value == value_) return;
    value_ = value;
    Changed(ControlProperty::Value);
    if (value) array_.Chosen(*this);
}

// Does not go through Chosen, so clearing the others raises no Click of its own.
void OptionButton::Unchoose() {
    if (!value_) return;
    value_ = false;
    Changed(ControlProperty::Value);
}

OptionButton& OptionButtonArray::operator()(std::int16_t index) const {
    LoadForm();
    const auto found = elements_.find(index);
    if (found == elements_.end()) throw MakeFormsError(kControlArrayElementMissing);
    return *found->second;
}

void OptionButtonArray::Clear() noexcept {
    elements_.clear();
    click_ = nullptr;
}

void OptionButtonArray::Add(OptionButton& element) {
    if (!elements_.emplace(*element.Index(), &element).second) {
        throw std::logic_error("option button array element created twice: " + element.Name());
    }
}

void OptionButtonArray::Chosen(OptionButton& element) {
    for (const auto& [index, other] : elements_) {
        if (other != &element) other->Unchoose();
    }
    // The handler may unload the form, and this array's state with it: run a copy.
    const std::function<void(std::int16_t)> handler = click_;
    // Runs last, when the others are cleared; the element may be gone once it returns.
    if (handler) handler(*element.Index());
}

}  // namespace platform
