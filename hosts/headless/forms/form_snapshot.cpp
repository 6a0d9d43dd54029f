/*
 * Copies a form and its controls into plain values that stay as they were when the form changes
 * later. TakeSnapshot walks the controls in the form's order and has SnapshotOf read each one. The
 * focused control is kept as a position, not a pointer, so that it still holds when the snapshot
 * is copied.
 */
#include "hosts/headless/forms/form_snapshot.h"

#include <stdexcept>

#include "platform/forms/controls.h"
#include "platform/forms/option_button.h"

namespace headless {
namespace {

ControlSnapshot SnapshotOf(platform::Control& control) {
    ControlSnapshot snapshot;
    snapshot.kind = control.Kind();
    snapshot.name = control.Name();
    snapshot.index = control.Index();
    // A control without a container sits on the form itself, and the name stays empty.
    if (const platform::Frame* frame = control.Container()) snapshot.container = frame->Name();
    snapshot.left = control.Left();
    snapshot.top = control.Top();
    snapshot.width = control.Width();
    snapshot.height = control.Height();
    snapshot.tab_index = control.TabIndex();
    snapshot.enabled = control.Enabled();
    snapshot.visible = control.Visible();
    // Several kinds share this base class, so the cast asks for it rather than for one kind.
    if (auto* captioned = dynamic_cast<platform::CaptionedControl*>(&control)) snapshot.caption = captioned->Caption();
    if (auto* box = platform::ControlCast<platform::TextBox>(&control)) snapshot.text = box->Text();
    if (auto* combo = platform::ControlCast<platform::ComboBox>(&control)) {
        snapshot.text = combo->Text();
        for (std::int32_t i = 0; i < combo->ListCount(); ++i) snapshot.list.push_back(combo->List(i));
        snapshot.list_index = combo->ListIndex();
    }
    if (auto* option = platform::ControlCast<platform::OptionButton>(&control)) snapshot.value = option->Value();
    return snapshot;
}

}  // namespace

const ControlSnapshot& FormSnapshot::Control(std::string_view name, std::optional<std::int16_t> index) const {
    for (const ControlSnapshot& control : controls) {
        // Both must match: asked without an index, this finds only a control that has none, not
        // the first of an indexed group.
        if (control.name == name && control.index == index) return control;
    }
    throw std::out_of_range("no control " + std::string(name) + " in the snapshot of " + caption);
}

const ControlSnapshot* FormSnapshot::Active() const { return active ? &controls.at(*active) : nullptr; }

FormSnapshot TakeSnapshot(platform::Form& form) {
    FormSnapshot snapshot;
    snapshot.caption = form.Caption();
    snapshot.client_width = form.ClientWidth();
    snapshot.client_height = form.ClientHeight();
    const platform::Control* active = form.ActiveControl();
    for (const auto& control : form.Controls()) {
        // Taken before the push, the size is the position this control is about to get.
        if (control.get() == active) snapshot.active = snapshot.controls.size();
        snapshot.controls.push_back(SnapshotOf(*control));
    }
    return snapshot;
}

}  // namespace headless
