#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control.h"

// The controls of a form other than option buttons and the common dialog: frames, labels,
// command buttons, text boxes and combo boxes.
namespace platform {

// A control that shows a caption of its own: frames, labels, buttons and option buttons.
class CaptionedControl : public Control {
public:
    const std::string& Caption() const noexcept { return caption_; }
    void PutCaption(std::string value) { Assign(caption_, std::move(value), ControlProperty::Caption); }

protected:
    using Control::Control;

private:
    std::string caption_;
};

// A captioned box that holds other controls: disabling or hiding it puts them out of reach.
class Frame final : public CaptionedControl {
public:
    static constexpr ControlKind kKind = ControlKind::Frame;
    explicit Frame(const ControlSite& site) : CaptionedControl(site, kKind) {}
};

// A caption alone; it never takes the focus.
class Label final : public CaptionedControl {
public:
    static constexpr ControlKind kKind = ControlKind::Label;
    explicit Label(const ControlSite& site) : CaptionedControl(site, kKind) {}
};

// A push button. Its Click handler is wired by the form's design step.
class CommandButton final : public CaptionedControl {
public:
    static constexpr ControlKind kKind = ControlKind::CommandButton;
    explicit CommandButton(const ControlSite& site) : CaptionedControl(site, kKind) {}

    void OnClick(std::function<void()> handler) { click_ = std::move(handler); }
    // Raises Click, as pressing the button does.
    void Click();

private:
    std::function<void()> click_;
};

// A one-line text box.
class TextBox final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::TextBox;
    explicit TextBox(const ControlSite& site) : Control(site, kKind) {}

    const std::string& Text() const noexcept { return text_; }
    void PutText(std::string value) { Assign(text_, std::move(value), ControlProperty::Text); }

private:
    std::string text_;
};

// A combo box with an editable text and a drop-down list. Typing changes the text alone;
// choosing a list item (ListIndex) puts that item's text into it.
class ComboBox final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ComboBox;
    explicit ComboBox(const ControlSite& site) : Control(site, kKind) {}

    const std::string& Text() const noexcept { return text_; }
    void PutText(std::string value) { Assign(text_, std::move(value), ControlProperty::Text); }

    // Appends an item to the list; the text and the chosen item stay as they are.
    void AddItem(std::string item);
    std::int32_t ListCount() const noexcept { return static_cast<std::int32_t>(list_.size()); }
    // The item at `index`, from 0; raises 381 "Invalid property array index" outside the list.
    const std::string& List(std::int32_t index) const;

    // The chosen item, -1 for none.
    std::int32_t ListIndex() const noexcept { return list_index_; }
    // Chooses item `index`, whose text becomes the combo's text; -1 chooses none and empties the
    // text. Anything else raises 380 "Invalid property value".
    void PutListIndex(std::int32_t index);

private:
    std::string text_;
    std::vector<std::string> list_;
    std::int32_t list_index_ = -1;
};

}  // namespace platform
