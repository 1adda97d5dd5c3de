#pragma once
#include <QString>

// The program's own folder under the user's Documents folder:
// <documents>/Corvane/Bandwise/, each level created when missing, failures
// ignored. Returns the full path ending in the separator; empty when
// `documents` is empty (the desktop names no Documents folder).
QString PrepareDataFolderAt(const QString& documents);
