/*
 * Holds the hint's text and shows it through QToolTip, then looks up the tip's own widget and
 * moves it.
 */
#include "photo/PhotoHint.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

QString PhotoHintText() {
    return QStringLiteral("Drag along a resistor, from one end of\n"
                          "its body to the other, to read its bands.\n"
                          "Double-click to find and read it.\n"
                          "Right-click for the other readings.\n"
                          "Drop a JPEG or BMP file here, or paste\n"
                          "one (Ctrl+V), to load it.");
}

void ShowHintInsideWindow(QWidget* control, const QPoint& globalPos, const QString& text) {
    // Comes first, since the loop below can only move a tip that is already up.
    QToolTip::showText(globalPos, text, control);
    const QWidget* window = control->window();
    // A few pixels clear of the window's edge.
    const QRect inside =
        QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).adjusted(4, 4, -4, -4);
    // Qt places the tip beside the pointer and keeps it on the screen only.
    for (QWidget* tip : QApplication::topLevelWidgets()) {
        // Qt gives no access to its tip, so it is known by its object name.
        if (tip->objectName() != QLatin1String("qtooltip_label") || !tip->isVisible()) continue;
        QRect placed = tip->geometry();
        if (placed.right() > inside.right()) placed.moveRight(inside.right());
        // Goes above the pointer, not just up to the edge, where it could cover the pointer.
        if (placed.bottom() > inside.bottom()) placed.moveBottom(globalPos.y() - 4);
        // Left and top are settled last, so a tip larger than the window keeps its beginning in
        // view.
        placed.moveLeft(std::max(placed.left(), inside.left()));
        placed.moveTop(std::max(placed.top(), inside.top()));
        tip->move(placed.topLeft());
    }
}
