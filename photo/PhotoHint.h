#pragma once
// The photo's hint: every gesture the photo takes, in short lines, shown
// where it stays inside the window.

#include <QString>

class QPoint;
class QWidget;

QString PhotoHintText();

// Shows `text` as `control`'s tooltip for the mouse at `globalPos`, moved
// left or up where it would run past the edge of `control`'s window.
void ShowHintInsideWindow(QWidget* control, const QPoint& globalPos, const QString& text);
