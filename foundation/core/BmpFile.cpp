// BMP files, read and written. The reader is written for untrusted files:
// every offset and size in the header is checked against the file before
// use, and the picture size against the limits and the file's size before
// anything is allocated; the pixel data is read in pieces and converted once.
#include "foundation/core/PictureFileParts.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace picturefile {
namespace {

std::uint32_t LE16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t LE32(const std::uint8_t* p) {
    return LE16(p) | LE16(p + 2) << 16;
}

constexpr TPixel kFill = 0xFF000000u; // black, for pixels the file does not give

enum Compression : std::uint32_t {
    biRgb = 0,
    biRle8 = 1,
    biRle4 = 2,
    biBitfields = 3,
    biAlphaBitfields = 6
};

// Scales one masked channel to 0..255; masks need not be contiguous or byte wide.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    int operator()(std::uint32_t value) const {
        if (!max) return 0;
        return int(std::uint64_t((value & mask) >> shift) * 255 / max);
    }
};

struct Header {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = biRgb;
    std::uint32_t colorsUsed = 0;
    std::size_t paletteStart = 0, paletteEntrySize = 4;
    std::int64_t pixelStart = 0;
    Channel red, green, blue;
};

// The file header, the longest info header, bit masks and a 256-entry
// palette all lie within the first bytes of the file.
constexpr std::size_t kHeadBytes = 14 + 124 + 16 + 256 * 4;

// `d` holds the first `n` bytes of a file of `fileSize` bytes.
Header ReadHeader(const std::uint8_t* d, std::size_t n, qint64 fileSize,
                  const TPictureLimits& limits) {
    if (n < 2 || d[0] != 'B' || d[1] != 'M') Refuse(QStringLiteral("it is not a BMP file"));
    if (n < 18) Refuse(QStringLiteral("the file ends inside its header"));
    Header h;
    h.pixelStart = LE32(d + 10);
    const std::size_t headerSize = LE32(d + 14);
    static constexpr std::array<std::size_t, 8> kHeaderSizes{12, 16, 40, 52, 56, 64, 108, 124};
    if (std::find(kHeaderSizes.begin(), kHeaderSizes.end(), headerSize) == kHeaderSizes.end())
        Refuse(
            QStringLiteral("its header type (%1 bytes) is not a known BMP header").arg(headerSize));
    if (n < 14 + headerSize) Refuse(QStringLiteral("the file ends inside its header"));
    const std::uint8_t* info = d + 14;
    if (headerSize == 12) { // OS/2 1.x: 16-bit sizes, 3-byte palette entries
        h.width = LE16(info + 4);
        h.height = LE16(info + 6);
        h.bits = int(LE16(info + 10));
        h.paletteEntrySize = 3;
    } else {
        h.width = std::int32_t(LE32(info + 4));
        h.height = std::int32_t(LE32(info + 8));
        h.bits = int(LE16(info + 14));
        if (headerSize >= 20) h.compression = LE32(info + 16);
        if (headerSize >= 36) h.colorsUsed = LE32(info + 32);
    }
    h.paletteStart = 14 + headerSize;
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        Refuse(QStringLiteral("%1 bits per pixel is not a BMP format").arg(h.bits));
    if (h.width <= 0 || h.height <= 0)
        Refuse(QStringLiteral("its size (%1 x %2) is not valid").arg(h.width).arg(h.height));
    CheckPictureSize(h.width, h.height, limits);

    const bool fits = (h.compression == biRgb) ||
                      (h.compression == biRle8 && h.bits == 8 && !h.topDown) ||
                      (h.compression == biRle4 && h.bits == 4 && !h.topDown) ||
                      ((h.compression == biBitfields || h.compression == biAlphaBitfields) &&
                       (h.bits == 16 || h.bits == 32) && headerSize >= 40 && headerSize != 64);
    if (!fits)
        Refuse(QStringLiteral("its compression (type %1 with %2 bits per pixel) is not supported")
                   .arg(h.compression)
                   .arg(h.bits));

    if (h.compression == biBitfields || h.compression == biAlphaBitfields) {
        // The masks follow a 40-byte header, or sit inside a longer one.
        const std::size_t masks = 14 + 40;
        if (n < masks + 12) Refuse(QStringLiteral("the file ends inside its header"));
        h.red = Channel(LE32(d + masks));
        h.green = Channel(LE32(d + masks + 4));
        h.blue = Channel(LE32(d + masks + 8));
        if (headerSize == 40) h.paletteStart += h.compression == biAlphaBitfields ? 16 : 12;
    } else if (h.bits == 16) {
        h.red = Channel(0x7C00), h.green = Channel(0x03E0), h.blue = Channel(0x001F);
    } else if (h.bits == 32) {
        h.red = Channel(0xFF0000), h.green = Channel(0xFF00), h.blue = Channel(0xFF);
    }
    if (h.pixelStart < std::int64_t(14 + headerSize))
        Refuse(
            QStringLiteral("its pixel data offset (%1) points into the header").arg(h.pixelStart));
    if (h.pixelStart >= fileSize) Refuse(QStringLiteral("the file ends before its pixel data"));
    return h;
}

// Palette entries the file does not hold stay black, as do indices past the palette.
std::array<TPixel, 256> ReadPalette(const std::uint8_t* d, std::size_t n, const Header& h) {
    std::array<TPixel, 256> palette;
    palette.fill(kFill);
    if (h.bits > 8) return palette;
    const std::size_t entries = std::size_t(1) << h.bits;
    const std::size_t count = h.colorsUsed ? std::min<std::size_t>(h.colorsUsed, entries) : entries;
    const std::size_t end = std::size_t(std::min<std::int64_t>(std::int64_t(n), h.pixelStart));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = h.paletteStart + i * h.paletteEntrySize;
        if (at + h.paletteEntrySize > end) break;
        palette[i] = PixelOf(d[at + 2], d[at + 1], d[at]);
    }
    return palette;
}

void ConvertRow(const std::uint8_t* row, const Header& h, const std::array<TPixel, 256>& palette,
                TPixel* out) {
    const int width = int(h.width);
    switch (h.bits) {
    case 1:
        for (int x = 0; x < width; ++x)
            out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            out[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            out[x] = palette[row[x]];
        break;
    case 16:
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = LE16(row + 2 * x);
            out[x] = PixelOf(h.red(v), h.green(v), h.blue(v));
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x)
            out[x] = PixelOf(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        break;
    default:
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = LE32(row + 4 * x);
            out[x] = PixelOf(h.red(v), h.green(v), h.blue(v));
        }
        break;
    }
}

// Uncompressed rows. The file's size was checked to hold them all.
void ReadRows(const TOpenFile& file, const Header& h, const std::array<TPixel, 256>& palette,
              TPicture& image) {
    const int height = int(h.height);
    const std::size_t rowBytes = ((std::size_t(h.width) * std::size_t(h.bits) + 31) / 32) * 4;
    const std::size_t lastRowBytes = (std::size_t(h.width) * std::size_t(h.bits) + 7) / 8;
    const int rowsAtOnce = int(std::max<std::size_t>(1, (256u << 10) / rowBytes));
    std::vector<std::uint8_t> buffer(std::size_t(std::min(rowsAtOnce, height)) * rowBytes);
    for (int first = 0; first < height; first += rowsAtOnce) {
        const int count = std::min(rowsAtOnce, height - first);
        const qint64 offset = h.pixelStart + qint64(first) * qint64(rowBytes);
        // The last row's padding may be missing from the file.
        file.ReadExactly(offset, buffer.data(),
                         qint64(count - 1) * qint64(rowBytes) + qint64(lastRowBytes));
        for (int r = 0; r < count; ++r) {
            const int y = h.topDown ? first + r : height - 1 - (first + r);
            ConvertRow(buffer.data() + std::size_t(r) * rowBytes, h, palette, image.Row(y));
        }
    }
}

// Run-length data of 4 or 8 bits a pixel, bottom row first. Every command
// takes at least two bytes, so the work is bounded by the file's size.
// Returns whether the data reached its end-of-picture mark (or the end of
// its last row) before the file ended.
bool ReadRle(const TOpenFile& file, const Header& h, const std::array<TPixel, 256>& palette,
             TPicture& image) {
    image.Fill(kFill);
    const int width = int(h.width), height = int(h.height);
    const bool four = h.bits == 4;
    TByteReader in(file, h.pixelStart);
    int x = 0, y = 0;
    auto put = [&](unsigned index) {
        if (x < width && y < height) image.Row(height - 1 - y)[x] = palette[index];
        ++x;
    };
    std::uint8_t count = 0, value = 0;
    while (y < height) {
        if (!in.Next(count) || !in.Next(value)) return false;
        if (count > 0) { // a run of one pixel value (or two alternating nibbles)
            const unsigned shown = unsigned(std::clamp(width - x, 0, int(count)));
            for (unsigned i = 0; i < shown; ++i)
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
            x += int(count - shown);
            x = std::min(x, width); // past the edge nothing more is drawn in this row
        } else if (value == 0) {    // end of row
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            return true;
        } else if (value == 2) { // move right and up
            std::uint8_t right = 0, up = 0;
            if (!in.Next(right) || !in.Next(up)) return false;
            x = std::min(x + right, width);
            y += up;
        } else { // `value` literal pixels, padded to a 16-bit boundary
            const unsigned bytes = four ? (value + 1u) / 2 : value;
            std::uint8_t byte = 0;
            for (unsigned i = 0; i < bytes; ++i) {
                if (!in.Next(byte)) return false;
                if (four) {
                    put(byte >> 4);
                    if (2 * i + 1 < value) put(byte & 15);
                } else {
                    put(byte);
                }
            }
            if (bytes & 1 && !in.Next(byte)) return false;
            x = std::min(x, width);
        }
    }
    return true;
}

} // namespace

TLoadedPicture ReadBmp(const TOpenFile& file, const TPictureLimits& limits) {
    std::array<std::uint8_t, kHeadBytes> head{};
    const std::size_t n = std::size_t(file.ReadSome(0, head.data(), qint64(head.size())));
    const Header header = ReadHeader(head.data(), n, file.size, limits);
    const auto palette = ReadPalette(head.data(), n, header);
    const bool rle = header.compression == biRle8 || header.compression == biRle4;
    // Runs, moves and an early end describe a flat picture of any size in a
    // few bytes.
    if (rle) CheckCodedSize(header.width, header.height, file.size - header.pixelStart, 0, limits);
    if (!rle) {
        // Known before anything is allocated: does the file hold every row?
        const qint64 rowBytes = ((header.width * header.bits + 31) / 32) * 4;
        const qint64 needed = header.pixelStart + rowBytes * (header.height - 1) +
                              (header.width * header.bits + 7) / 8;
        if (file.size < needed)
            Refuse(QStringLiteral("its pixel data is cut short: a %1 x %2 picture of %3 bits per "
                                  "pixel needs %4 bytes, the file has %5")
                       .arg(header.width)
                       .arg(header.height)
                       .arg(header.bits)
                       .arg(needed)
                       .arg(file.size));
    }
    TLoadedPicture result;
    result.Image = AllocatePicture(int(header.width), int(header.height));
    result.BitsPerPixel = header.bits;
    if (!rle)
        ReadRows(file, header, palette, result.Image);
    else if (!ReadRle(file, header, palette, result.Image))
        Refuse(QStringLiteral("its run-length data ends before the end of the picture"));
    return result;
}

// ---- writing ----------------------------------------------------------------

namespace {

constexpr int kBmpHeaderBytes = 14 + 40;

qint64 Bmp24RowBytes(int width) {
    return (qint64(width) * 3 + 3) & ~qint64(3);
}

} // namespace

qint64 Bmp24FileSize(QSize size) {
    return kBmpHeaderBytes + Bmp24RowBytes(size.width()) * size.height();
}

void PutBmp24Header(QSize size, const TPutAt& put) {
    std::array<std::uint8_t, kBmpHeaderBytes> h{};
    const auto le16 = [&](int at, quint16 v) { qToLittleEndian(v, h.data() + at); };
    const auto le32 = [&](int at, quint32 v) { qToLittleEndian(v, h.data() + at); };
    h[0] = 'B';
    h[1] = 'M';
    le32(2, quint32(Bmp24FileSize(size)));
    le32(10, kBmpHeaderBytes);
    le32(14, 40);
    le32(18, quint32(size.width()));
    le32(22, quint32(size.height())); // positive: rows bottom-up
    le16(26, 1);
    le16(28, 24);
    le32(34, quint32(Bmp24RowBytes(size.width()) * size.height()));
    le32(38, 3780); // 96 dpi
    le32(42, 3780);
    put(0, reinterpret_cast<const char*>(h.data()), qint64(h.size()));
}

void PutBmp24Rows(const TPicture& strip, int firstRow, int height, const TPutAt& put) {
    // The strip's rows lie together in the file, the lowest first.
    const int width = strip.Width(), rows = strip.Height();
    const qint64 rowBytes = Bmp24RowBytes(width);
    std::vector<char> data(std::size_t(rowBytes * rows), '\0');
    for (int r = 0; r < rows; ++r) {
        const TPixel* src = strip.Row(r);
        char* dst = data.data() + std::size_t(rows - 1 - r) * std::size_t(rowBytes);
        for (int x = 0; x < width; ++x) { // BMP stores blue, green, red
            dst[3 * x + 0] = char(BlueOf(src[x]));
            dst[3 * x + 1] = char(GreenOf(src[x]));
            dst[3 * x + 2] = char(RedOf(src[x]));
        }
    }
    put(kBmpHeaderBytes + qint64(height - firstRow - rows) * rowBytes, data.data(),
        qint64(data.size()));
}

} // namespace picturefile

QByteArray EncodeBmp24(const TPicture& picture) {
    QByteArray data(picturefile::Bmp24FileSize(picture.Size()), '\0');
    const picturefile::TPutAt put = [&](qint64 offset, const char* bytes, qint64 count) {
        std::memcpy(data.data() + offset, bytes, std::size_t(count));
    };
    picturefile::PutBmp24Header(picture.Size(), put);
    picturefile::PutBmp24Rows(picture, 0, picture.Height(), put);
    return data;
}
