/*
 * Translates Qt's mouse buttons, modifiers and keys to the integer codes the add-in's tool
 * expects. Buttons and modifiers become sums of bits; a key is turned into its code by arithmetic
 * where Qt's values run in sequence, and otherwise looked up in constant tables. A result of 0
 * means no button, no modifier or a key without a code.
 */
#include "hosts/qgis/tool/event_codes.h"

#include <QKeyEvent>

namespace qgishost {
namespace {

struct KeyEntry {
    int key;
    std::int32_t code;
};

// clang-format off
// Keys whose code is not their character. Punctuation keys carry the code of the key, whichever
// character the shift state made of it (';' and ':' are both 0xBA).
constexpr KeyEntry kKeyCodes[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},       {Qt::Key_Backtab, 0x09},    {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},      {Qt::Key_Control, 0x11},
    {Qt::Key_Alt, 0x12},       {Qt::Key_Pause, 0x13},     {Qt::Key_CapsLock, 0x14},   {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22},   {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},         {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},      {Qt::Key_Select, 0x29},    {Qt::Key_Print, 0x2C},      {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},    {Qt::Key_Help, 0x2F},      {Qt::Key_Meta, 0x5B},       {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},   {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA},     {Qt::Key_Equal, 0xBB},      {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},     {Qt::Key_Less, 0xBC},      {Qt::Key_Minus, 0xBD},      {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},    {Qt::Key_Greater, 0xBE},   {Qt::Key_Slash, 0xBF},      {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC}, {Qt::Key_Bar, 0xDC},       {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_QuoteDbl, 0xDE},
    // The shifted digits of a US keyboard are their digit's key.
    {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},         {Qt::Key_NumberSign, '3'},  {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},    {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},  {Qt::Key_ParenRight, '0'},
};

// The keypad's keys with codes of their own.
constexpr KeyEntry kKeypadCodes[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
};
// clang-format on

std::int32_t Lookup(const KeyEntry* begin, const KeyEntry* end, int key) noexcept {
    // The first match wins. Returning 0 for a missing key works only as long as no table entry has
    // the code 0.
    for (const KeyEntry* entry = begin; entry != end; ++entry) {
        if (entry->key == key) return entry->code;
    }
    return 0;
}

}  // namespace

// Left and middle held together give 1 + 4 = 5. Other buttons, such as back and forward, add
// nothing, so alone they give 0.
std::int32_t ButtonCode(Qt::MouseButtons buttons) noexcept {
    std::int32_t code = 0;
    if (buttons.testFlag(Qt::LeftButton)) code |= 1;
    if (buttons.testFlag(Qt::RightButton)) code |= 2;
    if (buttons.testFlag(Qt::MiddleButton)) code |= 4;
    return code;
}

// Shift with Control gives 1 + 2 = 3. Meta and the keypad flag are left out.
std::int32_t ShiftCode(Qt::KeyboardModifiers modifiers) noexcept {
    std::int32_t code = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) code |= 1;
    if (modifiers.testFlag(Qt::ControlModifier)) code |= 2;
    if (modifiers.testFlag(Qt::AltModifier)) code |= 4;
    return code;
}

std::int32_t KeyCode(const QKeyEvent& event) noexcept {
    const int key = event.key();
    // Qt gives the keypad's keys the same values as the main ones and tells them apart by this
    // flag alone, so it is tested first: 7 on the keypad is 0x60 + 7 = 0x67, in the main row 0x37.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + (key - Qt::Key_0);
        // A keypad key missing from this table falls through to the general rules, so the keypad's
        // Enter still gets 0x0D.
        if (const std::int32_t code = Lookup(std::begin(kKeypadCodes), std::end(kKeypadCodes), key); code != 0) {
            return code;
        }
    }
    // Qt's values for these keys are the ASCII codes of the capital letters and digits, so they
    // pass unchanged: A is 0x41 with or without Shift.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    // F5 is 0x70 + 4 = 0x74, and F24, the last one taken, is 0x87.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    // A key found nowhere gives 0, and the map tool still passes that on to OnKeyDown and OnKeyUp.
    return Lookup(std::begin(kKeyCodes), std::end(kKeyCodes), key);
}

}  // namespace qgishost
