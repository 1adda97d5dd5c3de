/*
 * Makes picture files for tests in memory and writes bytes to disk. BMP files are laid out byte by
 * byte from a BmpLayout whose value callback gives each pixel's raw value, while JPEG files go
 * through bw_fixture_jpeg after the picture is turned into the samples of the wanted kind.
 * QuadrantColor supplies the colours of both the plain quadrant picture and its BMP form, so the
 * two can be compared pixel by pixel. Failures to encode or write are thrown as
 * std::runtime_error.
 */
#include "PictureFixtures.h"

#include <QFile>
#include <QtEndian>

#include <cstdlib>
#include <stdexcept>

// The halves use integer division, so an odd size gives the extra column or row to the right or
// bottom: at width 5, columns 0 and 1 are left, 2 to 4 right.
QRgb QuadrantColor(int x, int y, int width, int height) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom) return right ? qRgb(0, 200, 0) : qRgb(220, 30, 30);
    return right ? qRgb(255, 255, 255) : qRgb(30, 30, 220);
}

QImage QuadrantPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, QuadrantColor(x, y, width, height));
    return picture;
}

namespace {
// Little-endian on every host; the offset need not be aligned.
void Put16(QByteArray& b, qsizetype at, quint16 v) {
    qToLittleEndian(v, b.data() + at);
}
void Put32(QByteArray& b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}
} // namespace

QByteArray BmpFile(const BmpLayout& s) {
    // Room for three 32-bit masks between the 40-byte header and the palette, only with
    // compression 3.
    const int masksSize = s.compression == 3 ? 12 : 0;
    const int paletteSize = s.bits <= 8 ? (1 << s.bits) * 4 : 0;
    const int offset = 14 + 40 + masksSize + paletteSize;
    // Rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes and are stored in 16.
    const int rowSize = ((s.width * s.bits + 31) / 32) * 4;
    // The zero fill matters: header fields not set below stay 0, and the 1-bit and 4-bit cases OR
    // pixels into the bytes.
    QByteArray b(offset + rowSize * s.height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, quint32(b.size()));
    Put32(b, 10, quint32(offset));
    Put32(b, 14, 40);
    Put32(b, 18, quint32(s.width));
    // A negative height marks rows stored from the top down.
    Put32(b, 22, quint32(s.topDown ? -s.height : s.height));
    Put16(b, 26, 1);
    Put16(b, 28, quint16(s.bits));
    Put32(b, 30, s.compression);
    for (size_t i = 0; i < s.masks.size(); ++i)
        Put32(b, qsizetype(54 + 4 * i), s.masks[i]);
    for (size_t i = 0; i < s.palette.size(); ++i) {
        const qsizetype at = 54 + masksSize + qsizetype(4 * i);
        b[at] = char(qBlue(s.palette[i]));
        b[at + 1] = char(qGreen(s.palette[i]));
        b[at + 2] = char(qRed(s.palette[i]));
    }
    for (int y = 0; y < s.height; ++y) {
        // Bottom-up files store the last row first: with height 3, y = 0 goes to stored row 2.
        uchar* row = reinterpret_cast<uchar*>(b.data()) + offset +
                     qsizetype(s.topDown ? y : s.height - 1 - y) * rowSize;
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = s.value(x, y);
            switch (s.bits) {
            case 1:
                // The leftmost pixel takes the highest bit: x = 9 is bit 6 of byte 1.
                row[x / 8] |= uchar((v & 1) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= uchar((v & 15) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = uchar(v);
                break;
            case 16:
                qToLittleEndian(quint16(v), row + 2 * x);
                break;
            case 24:
                // With v as 0xRRGGBB, low byte first gives the blue, green, red order of the file.
                row[3 * x] = uchar(v), row[3 * x + 1] = uchar(v >> 8),
                        row[3 * x + 2] = uchar(v >> 16);
                break;
            default:
                qToLittleEndian(quint32(v), row + 4 * x);
                break;
            }
        }
    }
    return b;
}

QByteArray QuadrantBmp(int width, int height, int bits) {
    BmpLayout s;
    s.width = width, s.height = height, s.bits = bits;
    if (bits <= 8) {
        s.palette = {QuadrantColor(0, 0, 2, 2), QuadrantColor(1, 0, 2, 2),
                     QuadrantColor(0, 1, 2, 2), QuadrantColor(1, 1, 2, 2)};
        // Keeps the palette at the size BmpFile reserves. At 1 bit only the two top colours
        // remain, and the index mask below makes the bottom half repeat them: 3 & 1 = 1.
        s.palette.resize(size_t(1) << bits, qRgb(0, 0, 0));
        s.value = [=](int x, int y) {
            return std::uint32_t((x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0)) &
                   ((1u << bits) - 1);
        };
    } else {
        s.value = [=](int x, int y) {
            // QRgb carries alpha in its top byte, which is dropped here.
            return std::uint32_t(QuadrantColor(x, y, width, height) & 0xFFFFFF);
        };
        if (bits == 16)
            s.value = [=](int x, int y) {
                const QRgb c = QuadrantColor(x, y, width, height);
                // Five bits a channel, top bit clear: green 200 becomes 25, stored as 25 << 5 =
                // 800.
                return std::uint32_t((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
            };
    }
    return BmpFile(s);
}

namespace {
std::vector<unsigned char> JpegInput(const QImage& picture, int kind, int rows) {
    const int components = kind == bw_fixture_rgb ? 3 : kind == bw_fixture_gray ? 1 : 4;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            if (components == 3) {
                pixels.insert(pixels.end(), {uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))});
            } else if (components == 1) {
                pixels.push_back(uchar(qGray(c)));
            } else { // ink from the RGB, black ink zero; Adobe files store it inverted
                // For qRgb(220, 30, 30) the plain kind stores 35, 225, 225, 0 and the inverted
                // ones 220, 30, 30, 255.
                const bool inverted = kind != bw_fixture_cmyk_plain;
                for (int v : {255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), 0})
                    pixels.push_back(uchar(inverted ? 255 - v : v));
            }
        }
    return pixels;
}

// With oneRow, pixels holds a single row that stands for the full height; otherwise it must hold
// height rows.
QByteArray Encode(const std::vector<unsigned char>& pixels, int width, int height, int kind,
                  const JpegCoding& coding, bool oneRow) {
    bw_fixture_options options{};
    options.progressive = coding.progressive;
    options.optimize = coding.optimize;
    options.arithmetic = coding.arithmetic;
    options.restart_rows = coding.restartRows;
    options.h_samp = coding.hSamp;
    options.v_samp = coding.vSamp;
    options.one_row = oneRow;
    unsigned long size = 0;
    unsigned char* data = bw_fixture_jpeg(pixels.data(), width, height, kind, &options, &size);
    if (!data) throw std::runtime_error("cannot make the JPEG fixture");
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // QByteArray has made its own copy, so the encoder's buffer can go.
    std::free(data);
    return bytes;
}
} // namespace

QByteArray JpegFile(const QImage& picture, int kind, const JpegCoding& coding) {
    return Encode(JpegInput(picture, kind, picture.height()), picture.width(), picture.height(),
                  kind, coding, false);
}

QByteArray JpegFile(const QImage& picture, int kind, int progressive) {
    JpegCoding coding;
    coding.progressive = progressive;
    return JpegFile(picture, kind, coding);
}

// Passing one row keeps large sizes cheap: 10000 x 10000 in RGB needs 30,000 bytes of samples
// instead of 300 million.
QByteArray FlatJpeg(int width, int height, QRgb colour, int kind, const JpegCoding& coding) {
    QImage row(width, 1, QImage::Format_RGB32);
    row.fill(colour);
    return Encode(JpegInput(row, kind, 1), width, height, kind, coding, true);
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An existing file is overwritten, and a short write counts as failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}
