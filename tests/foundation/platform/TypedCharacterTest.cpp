// Which key presses type a character, as both the window's key preview and
// the value edits see them. Texts are what Qt on X11 attaches to the keys.
#include "foundation/platform/TypedCharacter.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// One key press and the character it must give. The rows are plain data, so a new case needs no
// new code.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    // Must end in a zero, because the test converts it without passing a length.
    const char16_t* text;
    char16_t typed; // 0: no character
};

constexpr auto kNone = Qt::NoModifier;
constexpr auto kPad = Qt::KeypadModifier;
constexpr auto kAltGr = Qt::GroupSwitchModifier;

// Neither the text nor the key settles a row alone. Ctrl+Z comes with empty text and still gives
// 26, the place of Z in the alphabet (0x5A & 0x1F), while Ctrl+5 comes with "5" and gives nothing.
// Backspace's control code counts as a character, but Delete's 0x7f does not.
const KeyCase kKeys[] = {
    {Qt::Key_5, kNone, u"5", u'5'},
    {Qt::Key_5, kPad, u"5", u'5'},
    {Qt::Key_Period, kPad, u".", u'.'},
    {Qt::Key_A, kNone, u"a", u'a'},
    {Qt::Key_A, Qt::ShiftModifier, u"A", u'A'},
    {Qt::Key_Space, kNone, u" ", u' '},
    {0x0436, kNone, u"ж", u'ж'},
    {0x20ac, kAltGr, u"€", u'€'}, // AltGr is not Alt
    {Qt::Key_At, kAltGr, u"@", u'@'},
    {Qt::Key_Return, kNone, u"\r", 13},
    {Qt::Key_Enter, kPad, u"\r", 13},
    {Qt::Key_Backspace, kNone, u"\b", 8},
    {Qt::Key_Escape, kNone, u"\x1b", 27},
    {Qt::Key_A, Qt::ControlModifier, u"\x01", 1},
    {Qt::Key_Z, Qt::ControlModifier, u"", 26},
    {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, u"\x03", 3},
    // No character, whatever text comes with the key.
    {Qt::Key_Delete, kNone, u"\x7f", 0},
    {Qt::Key_Delete, kPad, u"\x7f", 0},
    {Qt::Key_Delete, Qt::ShiftModifier, u"\x7f", 0},
    {Qt::Key_Left, kNone, u"", 0},
    {Qt::Key_Right, kPad, u"", 0},
    {Qt::Key_Up, kNone, u"", 0},
    {Qt::Key_Down, kNone, u"", 0},
    {Qt::Key_Home, kNone, u"", 0},
    {Qt::Key_End, Qt::ShiftModifier, u"", 0},
    {Qt::Key_Insert, kNone, u"", 0},
    {Qt::Key_PageUp, kNone, u"", 0},
    {Qt::Key_PageDown, kNone, u"", 0},
    {Qt::Key_F1, kNone, u"", 0},
    {Qt::Key_F12, kNone, u"\x1b[24~", 0},
    {Qt::Key_Tab, kNone, u"\t", 0},
    {Qt::Key_Shift, Qt::ShiftModifier, u"", 0},
    {Qt::Key_5, Qt::AltModifier, u"5", 0},
    {Qt::Key_R, Qt::AltModifier | Qt::ShiftModifier, u"R", 0},
    {Qt::Key_Return, Qt::AltModifier, u"\r", 0},
    {Qt::Key_Backspace, Qt::AltModifier, u"\b", 0},
    {Qt::Key_5, Qt::ControlModifier, u"5", 0},
    {Qt::Key_unknown, kNone, u"\x7f", 0},
};

TEST(TypedCharacter, OnlyKeysThatTypeACharacterGiveOne) {
    for (const KeyCase& c : kKeys) {
        // The event is built by hand and passed straight to the function, so no window, focus or
        // keyboard layout affects the result.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf16(c.text));
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the message
        // names the row by its key and modifiers, both in hex.
        EXPECT_EQ(Platform::TypedCharacter(event).unicode(), c.typed)
            << "key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers.toInt();
    }
}

} // namespace
