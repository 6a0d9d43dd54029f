#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform {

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
