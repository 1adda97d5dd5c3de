/*
 * Encodes a drawing in memory as JPEG or BMP and then writes the bytes through QSaveFile.
 * SavePictureFile encodes before it opens the file, so an encoding error leaves the disk
 * untouched. Both encoders first convert to 24-bit RGB, so transparency is not kept.
 */
#include "app/core/SavePicture.h"

#include "app/core/jpeg_encode.h"

#include <QSaveFile>
#include <QtEndian>

#include <cstdlib>
#include <stdexcept>

namespace {

// The caller must keep offset + 4 within the buffer; the offset need not be aligned.
void PutLE32(QByteArray& data, int offset, quint32 value) {
    qToLittleEndian(value, data.data() + offset);
}

void PutLE16(QByteArray& data, int offset, quint16 value) {
    qToLittleEndian(value, data.data() + offset);
}

[[noreturn]] void Fail(const QString& fileName, const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("Cannot save \"%1\": %2").arg(fileName, reason).toStdString());
}

} // namespace

QByteArray EncodeBmp24(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width(), height = rgb.height();
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15, and (15 + 3) & ~3 gives
    // 16.
    const int rowSize = (width * 3 + 3) & ~3;
    const int headerSize = 14 + 40;
    // The zero fill also supplies the row padding and the header fields not set below, among them
    // compression 0, meaning uncompressed.
    QByteArray data(headerSize + rowSize * height, '\0');
    data[0] = 'B';
    data[1] = 'M';
    PutLE32(data, 2, static_cast<quint32>(data.size()));
    PutLE32(data, 10, headerSize);
    PutLE32(data, 14, 40);
    PutLE32(data, 18, static_cast<quint32>(width));
    PutLE32(data, 22, static_cast<quint32>(height)); // positive: rows bottom-up
    PutLE16(data, 26, 1);
    PutLE16(data, 28, 24);
    PutLE32(data, 34, static_cast<quint32>(rowSize * height));
    // The unit is pixels per metre: 96 / 0.0254 is about 3780.
    PutLE32(data, 38, 3780); // 96 dpi
    PutLE32(data, 42, 3780);
    for (int y = 0; y < height; ++y) {
        const uchar* src = rgb.constScanLine(y);
        // Flips the rows: with height 3, picture row 0 goes to file row 2.
        char* dst = data.data() + headerSize + (height - 1 - y) * rowSize;
        for (int x = 0; x < width; ++x) { // BMP stores blue, green, red
            dst[x * 3 + 0] = static_cast<char>(src[x * 3 + 2]);
            dst[x * 3 + 1] = static_cast<char>(src[x * 3 + 1]);
            dst[x * 3 + 2] = static_cast<char>(src[x * 3 + 0]);
        }
    }
    return data;
}

QByteArray EncodeJpeg(const QImage& picture, int quality) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    char error[256] = {};
    // The stride is passed because QImage pads its rows, so they can be longer than width * 3.
    if (bw_jpeg_encode_rgb(rgb.constBits(), rgb.width(), rgb.height(),
                           static_cast<int>(rgb.bytesPerLine()), quality, &out, &size, error,
                           sizeof error) != 0)
        throw std::runtime_error(std::string("JPEG error: ") + error);
    // QByteArray copies the bytes, so the encoder's buffer can be freed next.
    QByteArray data(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return data;
}

void SavePictureFile(const QImage& picture, const QString& fileName) {
    const bool jpeg = fileName.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
    const QByteArray data = jpeg ? EncodeJpeg(picture, 92) : EncodeBmp24(picture);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) Fail(fileName, file.errorString());
    if (file.write(data) != data.size()) {
        // Read before cancelWriting, which can change the file's error state.
        const QString reason = file.errorString();
        file.cancelWriting();
        Fail(fileName, reason);
    }
    if (!file.commit()) Fail(fileName, file.errorString());
}
