#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/headless/forms/form_snapshot.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/option_button.h"

namespace headless {

class HeadlessForms;

// A form during one of its modal showings, as the person in front of it can use it. Every
// action does what a person would, and nothing (returning false) when a person could not:
// when the form is no longer shown, when another showing was opened on top of this one, or when
// the control is out of reach (it or a frame around it disabled or hidden). An action moves
// the focus to its control first. Controls may be named (and an array element indexed); a name
// the form does not have, or of the wrong kind, raises std::invalid_argument.
class ShownForm {
public:
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;

    platform::Form& Form() const noexcept { return form_; }
    // The form as its own class, for its typed control slots; std::bad_cast for another class.
    template <class F>
    F& FormAs() const {
        return dynamic_cast<F&>(form_);
    }
    FormSnapshot Snapshot() const { return TakeSnapshot(form_); }

    // Replaces the text, as typing over it does.
    bool Type(platform::TextBox& box, std::string text);
    bool Type(platform::ComboBox& combo, std::string text);
    // Chooses item `item` of the combo's list.
    bool Pick(platform::ComboBox& combo, std::int32_t item);
    bool Choose(platform::OptionButton& option);
    bool Click(platform::CommandButton& button);
    // Unloads the form, as the window's close box does.
    bool PressCloseBox();

    // The same by name; Type takes a text box or a combo box.
    bool Type(std::string_view name, std::string text);
    bool Pick(std::string_view name, std::int32_t item);
    bool Choose(std::string_view name, std::int16_t index);
    bool Click(std::string_view name);

private:
    friend class HeadlessForms;
    ShownForm(platform::Form& form, const HeadlessForms& backend) : form_(form), backend_(backend) {}

    // The person is looking at this showing and nothing covers it.
    bool IsActive() const;
    // `control` can be used now; if so the focus goes to it.
    bool Reach(platform::Control& control) const;
    template <class T>
    T& Find(std::string_view name, std::optional<std::int16_t> index = std::nullopt) const;

    platform::Form& form_;
    const HeadlessForms& backend_;
};

}  // namespace headless
