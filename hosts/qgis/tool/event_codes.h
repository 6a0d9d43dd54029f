#pragma once

#include <Qt>

#include <cstdint>

class QKeyEvent;

namespace qgishost {

// The codes the host platform hands a tool with its mouse and key events, from Qt's.

// Mouse buttons: 1 left, 2 right, 4 middle, added up when several are held; other buttons have
// no code.
std::int32_t ButtonCode(Qt::MouseButtons buttons) noexcept;

// Shift keys: 1 Shift, 2 Ctrl, 4 Alt, added up.
std::int32_t ShiftCode(Qt::KeyboardModifiers modifiers) noexcept;

// The platform's virtual-key code of the key of `event`: letters and digits as their upper-case
// character, the keypad's digits and operators, F1 to F24, the editing, moving and modifier keys,
// and the punctuation keys of a US keyboard under either shift state. 0 for a key without one.
std::int32_t KeyCode(const QKeyEvent& event) noexcept;

}  // namespace qgishost
