#include "foundation/platform/TypedCharacter.h"

#include <QKeyEvent>

namespace Platform {

QChar TypedCharacter(const QKeyEvent& event) {
    // On X11 AltGr arrives as Qt::GroupSwitchModifier, never as Alt.
    if (event.modifiers() & Qt::AltModifier) return {};
    const int key = event.key();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    // Every other named key (the range above Unicode) types nothing, whatever
    // text comes with it. Key_unknown is a character key Qt has no name for.
    if (key >= Qt::Key_Escape && key != Qt::Key_unknown) return {};
    if (event.modifiers() & Qt::ControlModifier) {
        // Ctrl with a letter types its control character; with anything else
        // (a digit, a sign) it types nothing.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(key - Qt::Key_A + 1);
        return {};
    }
    const QString text = event.text();
    if (text.isEmpty()) return {};
    const QChar c = text.at(0);
    return c.isPrint() ? c : QChar();
}

} // namespace Platform
