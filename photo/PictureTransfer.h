#pragma once
// Photos that come by drag and drop or through the clipboard: the one JPEG
// or BMP file that a file manager hands over.

#include <QString>

#include <optional>

class QMimeData;

// The local file named by `data` when it names exactly one and its name ends
// in ".jpg", ".jpeg" or ".bmp" (any letter case).
std::optional<QString> PictureFileIn(const QMimeData& data);
