/*
 * Carries out a person's actions on a form during one modal showing. Each action on a control goes
 * through Reach, which checks that the control can be used and focuses it before the change is
 * made. The overloads that take a name look the control up with Find and pass it to the overload
 * for that control, so both ways follow the same checks.
 */
#include "hosts/headless/forms/shown_form.h"

#include <stdexcept>

#include "hosts/headless/forms/headless_forms.h"

namespace headless {

bool ShownForm::IsActive() const { return backend_.IsInnermost(*this) && form_.IsShown(); }

bool ShownForm::Reach(platform::Control& control) const {
    // While the form is shown it has stayed loaded since this showing began, so `control`, if it
    // belongs to the form, is alive; only then is it touched.
    if (!IsActive() || &control.Parent() != &form_ || !control.IsAvailable()) return false;
    control.SetFocus();
    return true;
}

// A missing name and a control of another kind both end as a null cast result, so one check covers
// both and the returned reference is valid.
template <class T>
T& ShownForm::Find(std::string_view name, std::optional<std::int16_t> index) const {
    T* control = platform::ControlCast<T>(form_.FindControl(name, index));
    if (control == nullptr) {
        throw std::invalid_argument("the form \"" + form_.Caption() + "\" has no control of that kind named " +
                                    std::string(name));
    }
    return *control;
}

bool ShownForm::Type(platform::TextBox& box, std::string text) {
    if (!Reach(box)) return false;
    box.PutText(std::move(text));
    return true;
}

bool ShownForm::Type(platform::ComboBox& combo, std::string text) {
    if (!Reach(combo)) return false;
    combo.PutText(std::move(text));
    return true;
}

bool ShownForm::Pick(platform::ComboBox& combo, std::int32_t item) {
    if (!Reach(combo)) return false;
    combo.PutListIndex(item);
    return true;
}

bool ShownForm::Choose(platform::OptionButton& option) {
    if (!Reach(option)) return false;
    option.PutValue(true);
    return true;
}

bool ShownForm::Click(platform::CommandButton& button) {
    if (!Reach(button)) return false;
    // True means only that the button was pressed. The click may have closed the form, so the next
    // action checks again.
    button.Click();
    return true;
}

bool ShownForm::PressCloseBox() {
    if (!IsActive()) return false;
    // The close box is no control of the form, so this needs an active showing but neither Reach
    // nor a change of focus.
    form_.Unload();
    return true;
}

bool ShownForm::Type(std::string_view name, std::string text) {
    // Checked before the lookup, so on a closed or covered form even an unknown name gives false
    // instead of an exception.
    if (!IsActive()) return false;
    platform::Control* control = form_.FindControl(name);
    if (auto* box = platform::ControlCast<platform::TextBox>(control)) return Type(*box, std::move(text));
    // Reached when the name is not a text box; Find looks it up again as a combo box and throws if
    // it is not that either.
    return Type(Find<platform::ComboBox>(name), std::move(text));
}

bool ShownForm::Pick(std::string_view name, std::int32_t item) {
    return IsActive() && Pick(Find<platform::ComboBox>(name), item);
}

bool ShownForm::Choose(std::string_view name, std::int16_t index) {
    return IsActive() && Choose(Find<platform::OptionButton>(name, index));
}

bool ShownForm::Click(std::string_view name) { return IsActive() && Click(Find<platform::CommandButton>(name)); }

}  // namespace headless
