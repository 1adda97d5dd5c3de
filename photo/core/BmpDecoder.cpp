// A BMP reader written for untrusted files: every offset and size in the
// header is checked against the data before use, the picture size against
// the limits before allocation, and pixel data that ends early leaves the
// remaining rows black instead of failing.
#include "photo/core/PictureLoader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace {

// Always throws, so the code after a failed check never runs and each later line can rely on what
// was tested before it.
[[noreturn]] void Refuse(const QString& reason) {
    throw std::runtime_error(reason.toStdString());
}

// Does no bounds check of its own: the caller must know that two bytes are there, or four for
// LE32. Building the number byte by byte makes the result independent of the machine's byte order
// and of alignment.
std::uint32_t LE16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t LE32(const std::uint8_t* p) {
    return LE16(p) | LE16(p + 2) << 16;
}

constexpr QRgb kFill = 0xFF000000u; // black, for pixels the file does not give

enum Compression : std::uint32_t {
    biRgb = 0,
    biRle8 = 1,
    biRle4 = 2,
    biBitfields = 3,
    biAlphaBitfields = 6
};

// Scales one masked channel to 0..255; masks need not be contiguous or byte wide.
struct Channel {
    // A default Channel keeps max at 0 and yields 0 for every pixel, which is also how an empty
    // mask in the file behaves.
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (!m) return;
        // The lowest set bit decides the shift, and max is the largest value the shifted channel
        // can take. The mask 0x7C00 gives shift 10 and max 31, so the pixel 0x4000 holds 16 and
        // scales to 16 * 255 / 31 = 131.
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    int operator()(std::uint32_t value) const {
        if (!max) return 0;
        // A mask may cover all 32 bits, and such a value times 255 does not fit in 32 bits, hence
        // the 64-bit product.
        return int(std::uint64_t((value & mask) >> shift) * 255 / max);
    }
};

struct Header {
    // Kept in 64 bits so that negating the lowest 32-bit height and multiplying the two sides
    // cannot overflow; the decoders narrow them to int only after the limits have been checked.
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = biRgb;
    std::uint32_t colorsUsed = 0;
    std::size_t paletteStart = 0, paletteEntrySize = 4;
    std::size_t pixelStart = 0;
    Channel red, green, blue;
};

// Checks run from the front of the data to the back, each one covering the reads that follow it.
// On return the sizes are positive and within the limits, the compression suits the bit depth, and
// pixelStart lies past the header and before the end of the data; the row and run decoders depend
// on all of this.
Header ReadHeader(const std::uint8_t* d, std::size_t n, const TPictureLimits& limits) {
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
        // The sizes are signed here, and a negative height means that the rows are stored top
        // first.
        h.width = std::int32_t(LE32(info + 4));
        h.height = std::int32_t(LE32(info + 8));
        h.bits = int(LE16(info + 14));
        // A 16-byte header ends before these two fields, so the defaults stand: no compression and
        // a full palette.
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
    // Tested before any image is allocated, so a tiny file claiming a huge picture costs no
    // memory.
    if (h.width > limits.MaxSide || h.height > limits.MaxSide ||
        h.width * h.height > limits.MaxPixels)
        Refuse(QStringLiteral("the picture is %1 x %2 pixels; pictures wider or taller than %3 "
                              "pixels or larger than %4 megapixels are not opened")
                   .arg(h.width)
                   .arg(h.height)
                   .arg(limits.MaxSide)
                   .arg(limits.MaxPixels / 1000000));

    // Run-length data is accepted only bottom-up, because DecodeRle always draws upwards from the
    // last row. The 64-byte OS/2 header is kept out of the mask formats since compression type 3
    // means something else there.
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
        // Only the three colour masks are read; an alpha mask is skipped over and the picture
        // comes out opaque.
        h.red = Channel(LE32(d + masks));
        h.green = Channel(LE32(d + masks + 4));
        h.blue = Channel(LE32(d + masks + 8));
        if (headerSize == 40) h.paletteStart += h.compression == biAlphaBitfields ? 16 : 12;
    } else if (h.bits == 16) {
        // Without masks, 16-bit pixels hold five bits a channel with the top bit unused.
        h.red = Channel(0x7C00), h.green = Channel(0x03E0), h.blue = Channel(0x001F);
    } else if (h.bits == 32) {
        h.red = Channel(0xFF0000), h.green = Channel(0xFF00), h.blue = Channel(0xFF);
    }
    if (h.pixelStart < 14 + headerSize)
        Refuse(
            QStringLiteral("its pixel data offset (%1) points into the header").arg(h.pixelStart));
    // Guarantees that n - pixelStart is at least 1, so the unsigned subtraction in DecodeRows
    // cannot wrap round.
    if (h.pixelStart >= n) Refuse(QStringLiteral("the file ends before its pixel data"));
    return h;
}

// Palette entries the file does not hold stay black, as do indices past the palette.
std::array<QRgb, 256> ReadPalette(const std::uint8_t* d, std::size_t n, const Header& h) {
    std::array<QRgb, 256> palette;
    palette.fill(kFill);
    if (h.bits > 8) return palette;
    const std::size_t entries = std::size_t(1) << h.bits;
    // A count of zero stands for the full palette, and a larger count than the bit depth can index
    // is cut down. At 8 bits, 0 gives 256 entries and 16 gives 16, leaving the other 240 black.
    const std::size_t count = h.colorsUsed ? std::min<std::size_t>(h.colorsUsed, entries) : entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = h.paletteStart + i * h.paletteEntrySize;
        // The palette must end where the pixels begin, or pixel bytes would be taken for colours.
        if (at + h.paletteEntrySize > std::min(n, h.pixelStart)) break;
        palette[i] = qRgb(d[at + 2], d[at + 1], d[at]);
    }
    return palette;
}

// Returns whether every row was in the file.
bool DecodeRows(const std::uint8_t* d, std::size_t n, const Header& h,
                const std::array<QRgb, 256>& palette, QImage& image) {
    const int width = int(h.width), height = int(h.height);
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 gives 16 bytes.
    const std::size_t rowBytes = ((std::size_t(width) * std::size_t(h.bits) + 31) / 32) * 4;
    // Counts complete rows only, so no read inside a row needs a check. With 100 bytes of pixel
    // data and 16-byte rows, 6 rows are decoded; a seventh that has begun is left black.
    const std::size_t rowsInFile =
        std::min<std::size_t>((n - h.pixelStart) / rowBytes, std::size_t(height));
    for (int r = 0; r < height; ++r) {
        // Row r is counted in file order, so in a bottom-up file the missing rows end up at the
        // top of the picture.
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(h.topDown ? r : height - 1 - r));
        if (std::size_t(r) >= rowsInFile) {
            std::fill(out, out + width, kFill);
            continue;
        }
        const std::uint8_t* row = d + h.pixelStart + std::size_t(r) * rowBytes;
        switch (h.bits) {
        case 1:
            // The leftmost pixel sits in the highest bit of its byte; likewise the high nibble
            // comes first at 4 bits.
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
                out[x] = qRgb(h.red(v), h.green(v), h.blue(v));
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x)
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        default:
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = LE32(row + 4 * x);
                out[x] = qRgb(h.red(v), h.green(v), h.blue(v));
            }
            break;
        }
    }
    return rowsInFile == std::size_t(height);
}

// Run-length data of 4 or 8 bits a pixel, bottom row first. Every command
// takes at least two bytes, so the work is bounded by the file's size.
// Returns whether the data reached its end-of-picture mark.
bool DecodeRle(const std::uint8_t* d, std::size_t n, const Header& h,
               const std::array<QRgb, 256>& palette, QImage& image) {
    // Moves and early row ends skip pixels without drawing them, so the whole picture has to start
    // out black.
    image.fill(kFill);
    const int width = int(h.width), height = int(h.height);
    const bool four = h.bits == 4;
    std::size_t at = h.pixelStart;
    int x = 0, y = 0;
    // Steps x even when nothing is drawn, so that data running past the edge still advances. The
    // test also keeps scanLine within the image.
    auto put = [&](unsigned index) {
        if (x < width && y < height)
            reinterpret_cast<QRgb*>(image.scanLine(height - 1 - y))[x] = palette[index];
        ++x;
    };
    while (at + 2 <= n && y < height) {
        const unsigned count = d[at], value = d[at + 1];
        at += 2;
        if (count > 0) { // a run of one pixel value (or two alternating nibbles)
            // Draws just the part of the run that fits: at x = 8 in a row of 10, a count of 5
            // shows 2 pixels, and x then stops at 10.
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
            if (at + 2 > n) return false;
            x = std::min(x + d[at], width);
            // May land beyond the top row, which ends the loop and counts as a finished picture.
            y += d[at + 1];
            at += 2;
        } else { // `value` literal pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            for (unsigned i = 0; i < value; ++i) {
                const std::size_t byte = at + (four ? i / 2 : i);
                // Data that breaks off inside a literal block keeps the pixels drawn so far, and
                // the picture is reported as partial.
                if (byte >= n) return false;
                put(four ? ((i & 1) ? d[byte] & 15 : d[byte] >> 4) : d[byte]);
            }
            x = std::min(x, width);
            // Five 4-bit pixels take 3 bytes, and the next command starts after 4.
            at += (bytes + 1) & ~std::size_t(1);
        }
    }
    // Data that fills every row passes as whole even without an end mark.
    return y >= height;
}

} // namespace

// Throws on a header it cannot accept or when the image cannot be allocated. Once decoding has
// begun nothing is refused any more: pixel data that falls short only sets Partial.
TLoadedPicture DecodeBmp(const std::uint8_t* data, std::size_t size, const TPictureLimits& limits) {
    const Header header = ReadHeader(data, size, limits);
    const auto palette = ReadPalette(data, size, header);
    TLoadedPicture result;
    // This format stores each pixel as one 32-bit QRgb, which the decoders rely on when they cast
    // scan lines.
    result.Image = QImage(int(header.width), int(header.height), QImage::Format_RGB32);
    if (result.Image.isNull())
        Refuse(QStringLiteral("there is not enough memory for its %1 x %2 pixels")
                   .arg(header.width)
                   .arg(header.height));
    result.BitsPerPixel = header.bits;
    const bool whole = header.compression == biRle8 || header.compression == biRle4
                           ? DecodeRle(data, size, header, palette, result.Image)
                           : DecodeRows(data, size, header, palette, result.Image);
    result.Partial = !whole;
    return result;
}
