#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace headless {

// One control's state at a moment. Fields a kind does not have keep their defaults.
struct ControlSnapshot {
    platform::ControlKind kind = platform::ControlKind::Label;
    std::string name;
    std::optional<std::int16_t> index;
    std::string container;  // the frame's name; empty for the form
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int16_t tab_index = 0;
    bool enabled = true;
    bool visible = true;
    std::string caption;            // frames, labels, buttons, option buttons
    std::string text;               // text boxes, combo boxes
    std::vector<std::string> list;  // combo boxes
    std::int32_t list_index = -1;   // combo boxes
    bool value = false;             // option buttons
};

// A form's state at a moment, for tests to read.
struct FormSnapshot {
    std::string caption;
    std::int32_t client_width = 0;
    std::int32_t client_height = 0;
    std::vector<ControlSnapshot> controls;  // in the order the form created them
    std::optional<std::size_t> active;      // position of the focused control in `controls`

    // The control of that name (and index); std::out_of_range when there is none.
    const ControlSnapshot& Control(std::string_view name, std::optional<std::int16_t> index = std::nullopt) const;
    // The focused control, or nullptr.
    const ControlSnapshot* Active() const;
};

// Reads the state of `form`, loading it when it is not loaded.
FormSnapshot TakeSnapshot(platform::Form& form);

}  // namespace headless
