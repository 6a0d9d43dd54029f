/*
 * Defines the form that the forms tests load, show and script. Each load runs Design, which
 * creates the controls in their slots and attaches the click handlers, and then Form_Load, which
 * counts the load and fills the combo box. The handlers write to plain members of the form, so a
 * test can read them after an unload without loading the form again. A test changes what cmdAction
 * does by setting action, and clicking cmdHide ends a showing.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/common_dialog.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/option_button.h"

namespace forms_test {

// One control of each kind. Tab order: lblTitle 0, framInput 1 (holding txtValue 2 and
// comboKind 3), cmdAction 4, cmdHide 5, framChoice 6 (holding optChoice(1) 7 and
// optChoice(2) 8); dlgSave has no visible area.
class TestForm : public platform::Form {
public:
    // The caption is only stored here; Design applies it at each load, so it is still right after
    // an unload.
    explicit TestForm(std::string caption = "Test Form") : caption_(std::move(caption)) {}

    // Each slot is tied to this form, so that using it can load the form, and stays empty until
    // Design creates its control.
    platform::ControlSlot<platform::Label> lblTitle{*this};
    platform::ControlSlot<platform::Frame> framInput{*this};
    platform::ControlSlot<platform::TextBox> txtValue{*this};
    platform::ControlSlot<platform::ComboBox> comboKind{*this};
    platform::ControlSlot<platform::CommandButton> cmdAction{*this};
    platform::ControlSlot<platform::CommandButton> cmdHide{*this};
    platform::ControlSlot<platform::Frame> framChoice{*this};
    platform::OptionButtonArray optChoice{*this};
    platform::ControlSlot<platform::CommonDialog> dlgSave{*this};

    // The form's own members, which outlive its loads.
    int loads = 0;
    // The index of each clicked element, in the order of the clicks.
    std::vector<std::int16_t> choice_clicks;
    int action_clicks = 0;
    // Looked up at the time of the click, so a test may set it before or after the load.
    std::function<void()> action;  // what cmdAction does besides counting
    std::string note;

protected:
    void Design() override {
        PutCaption(caption_);
        PutClientWidth(4800);
        PutClientHeight(3600);
        Create(lblTitle, {.name = "lblTitle", .left = 120, .top = 120, .width = 2000, .height = 255, .tab_index = 0})
            .PutCaption("Value:");
        Create(framInput, {.name = "framInput", .left = 120, .top = 480, .width = 4500, .height = 1000, .tab_index = 1})
            .PutCaption("Input");
        Create(txtValue, {.name = "txtValue",
                          .container = &framInput,
                          .left = 120,
                          .top = 240,
                          .width = 1900,
                          .height = 375,
                          .tab_index = 2});
        // The text is put before the list has any items, so it is "first" without item 0 being
        // chosen.
        Create(comboKind, {.name = "comboKind",
                           .container = &framInput,
                           .left = 2160,
                           .top = 240,
                           .width = 2000,
                           .height = 315,
                           .tab_index = 3})
            .PutText("first");
        Create(cmdAction, {.name = "cmdAction", .left = 120, .top = 3000, .width = 1095, .height = 375, .tab_index = 4})
            .PutCaption("Act");
        Create(cmdHide, {.name = "cmdHide", .left = 1400, .top = 3000, .width = 1095, .height = 375, .tab_index = 5})
            .PutCaption("Hide");
        Create(framChoice,
               {.name = "framChoice", .left = 120, .top = 1600, .width = 4500, .height = 615, .tab_index = 6})
            .PutCaption("Choice");
        // The second argument is the element's index. Both elements share one name, which two
        // separate slots may not do.
        Create(optChoice, 1,
               {.name = "optChoice",
                .container = &framChoice,
                .left = 120,
                .top = 240,
                .width = 1095,
                .height = 255,
                .tab_index = 7})
            .PutCaption("One");
        Create(optChoice, 2,
               {.name = "optChoice",
                .container = &framChoice,
                .left = 1440,
                .top = 240,
                .width = 1095,
                .height = 255,
                .tab_index = 8})
            .PutCaption("Two");
        Create(dlgSave, {.name = "dlgSave"});

        // Attached at each load, because an unload discards the controls, and only after Create,
        // because using an empty slot throws.
        cmdAction->OnClick([this] {
            // Counted before action runs, so the click is on record even if action throws or
            // unloads the form.
            ++action_clicks;
            // Calling an empty std::function would throw, so a form without an action only counts.
            if (action) action();
        });
        // Hides without unloading, so typed texts and choices are still there at the next showing.
        cmdHide->OnClick([this] { Hide(); });
        optChoice.OnClick([this](std::int16_t index) { choice_clicks.push_back(index); });
    }

    // Needs the combo box that Design has created. Its list is new at each load, so it holds two
    // items after a reload and not four.
    void Form_Load() override {
        ++loads;
        comboKind->AddItem("first");
        comboKind->AddItem("second");
    }

private:
    std::string caption_;
};

}  // namespace forms_test
