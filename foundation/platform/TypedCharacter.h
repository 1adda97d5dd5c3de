#pragma once
// Which key presses type a character. Qt attaches text to keys that type
// none (X11 gives Delete the text "\x7f", Alt+5 the text "5"), so the key
// handlers ask here rather than read the event's text.

#include <QChar>

class QKeyEvent;

namespace Platform {

// The character a key press types, or a null QChar for none. Characters are
// the printable ones, Enter (13), Backspace (8), Escape (27) and the control
// characters of Ctrl with a letter (Ctrl+A is 1). Delete, the arrows, Home,
// End, Insert, Page Up/Down, Tab, function keys and every key pressed with
// Alt type none; AltGr is not Alt.
QChar TypedCharacter(const QKeyEvent& event);

} // namespace Platform
