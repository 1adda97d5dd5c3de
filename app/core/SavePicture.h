#pragma once
#include <QImage>
#include <QString>

// Writes a drawing to `fileName`: JPEG when the name ends in ".jpg" in any
// letter case, otherwise a 24-bit uncompressed bottom-up BMP. The data goes to
// a temporary file in the same folder that replaces the target only once
// complete, so a failed write never destroys an existing file. Throws
// std::runtime_error naming the file when the write fails.
void SavePictureFile(const QImage& picture, const QString& fileName);

// The encoded bytes, for callers and tests that need no file.
QByteArray EncodeBmp24(const QImage& picture);
QByteArray EncodeJpeg(const QImage& picture, int quality);
