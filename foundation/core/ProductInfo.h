#pragma once
#include <QString>

// The product's name: the application title, the window caption, the caption
// of the error report and the name of the single-instance lock.
inline const QString ProductName = QStringLiteral("Bandwise");
