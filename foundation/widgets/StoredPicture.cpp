#include "foundation/widgets/StoredPicture.h"

#include <QResource>
#include <QtEndian>

#include <cstdint>
#include <cstring>

QImage StoredPicture(const QString& name) {
    // Raw 32-bit rows behind a 12-byte header, stored uncompressed in the
    // program: the picture is used where it lies, and a control that draws on
    // it gets its own copy when it first writes.
    const QResource resource(QStringLiteral(":/pictures/%1.bwp").arg(name));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const uchar* data = resource.data();
    const qint64 size = resource.size();
    if (size < 12 || std::memcmp(data, "BWPX", 4) != 0) return {};
    const auto width = static_cast<int>(qFromLittleEndian<quint32>(data + 4));
    const auto height = static_cast<int>(qFromLittleEndian<quint32>(data + 8));
    if (width <= 0 || height <= 0 || size != 12 + qint64(width) * height * 4) return {};
    const uchar* pixels = data + 12;
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(quint32) == 0)
        return QImage(pixels, width, height, width * 4, QImage::Format_RGB32);
    // Rows that are not word-aligned cannot be drawn in place.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + qint64(y) * width * 4, size_t(width) * 4);
    return image;
}
