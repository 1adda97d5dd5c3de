#pragma once
// Where the core's pictures meet Qt's: both ways the pixels are shared, not
// copied, as both keep 32-bit 0xffRRGGBB rows.

#include "foundation/core/Picture.h"

#include <QImage>

#include <memory>

// The picture as an image the widgets show. The image holds the pixels as
// long as it lives, read-only: drawing on it copies them first.
inline QImage ImageOf(const TPicture& picture) {
    if (picture.IsNull()) return {};
    return QImage(
        picture.Bits(), picture.Width(), picture.Height(), qsizetype(picture.Stride()),
        QImage::Format_RGB32, [](void* kept) { delete static_cast<TPicture*>(kept); },
        new TPicture(picture));
}

// An image as a picture to read or save: its pixels shared where it has
// this layout, else converted once. Not for writing to.
inline TPicture PictureOf(const QImage& image) {
    if (image.isNull()) return {};
    const bool shared =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const auto kept = std::make_shared<const QImage>(
        shared ? image : image.convertToFormat(QImage::Format_RGB32));
    return TPicture(kept->width(), kept->height(), std::ptrdiff_t(kept->bytesPerLine()),
                    const_cast<std::uint8_t*>(kept->constBits()), kept);
}
