#pragma once
// The X server named by DISPLAY, asked before Qt starts: Qt's own X plugin
// aborts the process when it cannot connect.

#include <QPoint>

#include <optional>
#include <string>

class QWidget;

namespace Platform {

// The text of the X resource database (empty when the desktop set none), or
// nothing when the display cannot be opened.
std::optional<std::string> XResources();

// Where the pointer is in a top-level window, in the screen's own pixels; Qt
// gives mouse positions rounded to its scaled pixels. Nothing where the
// window system is not X11.
std::optional<QPoint> PointerInWindow(const QWidget* window);

} // namespace Platform
