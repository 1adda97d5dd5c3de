#include "photo_files.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

void Put16(QByteArray& b, qsizetype at, quint16 v) {
    qToLittleEndian(v, b.data() + at);
}
void Put32(QByteArray& b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

// A BMP header claiming the size, bits and compression given, with
// `dataBytes` bytes of zeros (or `data`) after it.
QByteArray BmpClaiming(int width, int height, int bits, int compression, QByteArray data) {
    const int palette = bits <= 8 ? (4 << bits) : 0;
    QByteArray b(54 + palette, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, quint32(54 + palette));
    Put32(b, 14, 40);
    Put32(b, 18, quint32(width));
    Put32(b, 22, quint32(height));
    Put16(b, 26, 1);
    Put16(b, 28, quint16(bits));
    Put32(b, 30, quint32(compression));
    b += data;
    Put32(b, 2, quint32(b.size()));
    return b;
}

// A JPEG of one flat colour (or of a small gradient), from the test fixtures' encoder.
QByteArray Jpeg(int width, int height, int kind, bw_fixture_options options, bool flat) {
    const int components = kind == bw_fixture_rgb ? 3 : kind == bw_fixture_gray ? 1 : 4;
    std::vector<unsigned char> pixels(std::size_t(width) * (flat ? 1 : height) * components);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = flat ? 90 : (unsigned char)(i * 7 / 3);
    options.one_row = flat;
    unsigned long size = 0;
    unsigned char* data = bw_fixture_jpeg(pixels.data(), width, height, kind, &options, &size);
    if (!data) std::abort();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::free(data);
    return bytes;
}

// The same JPEG claiming another size in its frame header.
QByteArray Claiming(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 0; i + 9 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) & 0xF0) == 0xC0 &&
            uchar(jpeg[i + 1]) != 0xC4 && uchar(jpeg[i + 1]) != 0xC8 &&
            uchar(jpeg[i + 1]) != 0xCC) {
            qToBigEndian(quint16(height), jpeg.data() + i + 5);
            qToBigEndian(quint16(width), jpeg.data() + i + 7);
            return jpeg;
        }
    std::abort();
}

// Splits a JPEG into its header (up to the end of its frame header) and its
// scans, each with the tables before it; the final EOI is left out.
std::vector<QByteArray> Scans(const QByteArray& jpeg) {
    auto at = [&](qsizetype k) { return uchar(jpeg[k]); };
    std::vector<qsizetype> cuts; // the header's end, then each scan's end
    qsizetype i = 2;
    while (i + 3 < jpeg.size()) {
        if (at(i) != 0xFF || at(i + 1) == 0xFF) {
            ++i;
            continue;
        }
        const uchar code = at(i + 1);
        if (code == 0xD9) break;
        const qsizetype next = i + 2 + qFromBigEndian<quint16>(jpeg.constData() + i + 2);
        const bool frame = (code & 0xF0) == 0xC0 && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) cuts.push_back(next);
        i = next;
        if (code != 0xDA) continue;
        while (i + 1 < jpeg.size() && !(at(i) == 0xFF && at(i + 1) != 0x00 && at(i + 1) != 0xFF &&
                                        (at(i + 1) < 0xD0 || at(i + 1) > 0xD7)))
            ++i;
        cuts.push_back(i);
    }
    std::vector<QByteArray> parts{jpeg.left(cuts[0])};
    for (std::size_t k = 1; k < cuts.size(); ++k)
        parts.push_back(jpeg.mid(cuts[k - 1], cuts[k] - cuts[k - 1]));
    return parts;
}

// Where the coded data of the first scan begins.
qsizetype ScanDataStart(const QByteArray& jpeg) {
    for (qsizetype i = 2; i + 3 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == 0xDA)
            return i + 2 + qFromBigEndian<quint16>(jpeg.constData() + i + 2);
    std::abort();
}

// A flat 16 x 16 JPEG claiming `width` x `height`, padded after its end so
// that it holds the least coded data the reader accepts for that picture: a
// byte for every 128 pixels, or `leastBytes` where its coding needs more.
QByteArray AtTheCodedLimit(int width, int height, int kind, bw_fixture_options options,
                           qint64 leastBytes = 0) {
    QByteArray file = Claiming(Jpeg(16, 16, kind, options, true), width, height);
    const qint64 coded = std::max(qint64(width) * height / 128, leastBytes);
    const qint64 held = file.size() - ScanDataStart(file);
    if (held > coded) std::abort();
    return file + QByteArray(qsizetype(coded - held), '\0');
}

} // namespace

QImage MakePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB888);
    std::uint32_t seed = 1;
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const double u = double(x) / width, v = double(y) / height;
            row[3 * x] = uchar(std::clamp(int(200 * u + 40 * std::sin(20 * v)) + grain, 0, 255));
            row[3 * x + 1] =
                uchar(std::clamp(int(180 * v + 30 * std::cos(15 * u)) + grain, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(int(120 + 100 * u * v) + grain, 0, 255));
        }
    }
    return picture;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A photo-like picture in a progressive JPEG (colour, or grey from its red),
// from the test fixtures' encoder.
QByteArray ProgressivePhoto(int width, int height, int kind) {
    const QImage picture = MakePicture(width, height);
    if (picture.bytesPerLine() != width * 3) std::abort(); // the encoder takes packed rows
    std::vector<unsigned char> grey;
    if (kind == bw_fixture_gray)
        for (qsizetype i = 0; i < picture.sizeInBytes(); i += 3)
            grey.push_back(picture.constBits()[i]);
    bw_fixture_options options{};
    options.progressive = 1;
    unsigned long size = 0;
    unsigned char* data = bw_fixture_jpeg(grey.empty() ? picture.constBits() : grey.data(), width,
                                          height, kind, &options, &size);
    if (!data) std::abort();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::free(data);
    return bytes;
}

namespace {

// `bytes` written as `name` in `dir`.
Hostile Written(const QTemporaryDir& dir, const char* what, const char* name,
                const QByteArray& bytes, bool goal) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!WriteBytes(path, bytes)) std::abort();
    return {what, path, goal};
}

} // namespace

std::vector<Hostile> MakeHostileFiles(const QTemporaryDir& dir) {
    std::vector<Hostile> files;
    bool goal = true;
    auto add = [&](const char* what, const char* name, const QByteArray& bytes) {
        files.push_back(Written(dir, what, name, bytes, goal));
    };
    // The files of the issue that set the goal.
    add("70-byte BMP claiming 10000 x 10000 x 32 bits", "claim.bmp",
        BmpClaiming(10000, 10000, 32, 0, QByteArray(16, '\0')));
    add("450 KB BMP claiming 20000 x 4000 x 24 bits", "short.bmp",
        BmpClaiming(20000, 4000, 24, 0, QByteArray(450 * 1024, '\x40')));
    bw_fixture_options plain{};
    add("small JPEG claiming 10000 x 10000", "claim.jpg",
        Claiming(Jpeg(16, 16, bw_fixture_rgb, plain, true), 10000, 10000));
    bw_fixture_options progressive{};
    progressive.progressive = 1;
    add("8 KB progressive CMYK JPEG claiming 10000 x 10000", "cmyk.jpg",
        Claiming(Jpeg(64, 64, bw_fixture_cmyk_adobe, progressive, false), 10000, 10000));
    // A flat 10000 x 10000 grey progressive file; one of its AC scans is
    // repeated (each repetition is a pass over the whole picture), after an
    // empty comment (FF FE 00 00) or not.
    bw_fixture_options flat{};
    flat.progressive = 1;
    flat.optimize = 1;
    const std::vector<QByteArray> parts = Scans(Jpeg(10000, 10000, bw_fixture_gray, flat, true));
    auto repeated = [&](int scans, bool hidden) {
        QByteArray file = parts[0] + parts[1];
        if (hidden) file += QByteArray::fromHex("FFFE0000");
        for (int s = 1; s < scans; ++s)
            file += parts[2];
        return file + QByteArray::fromHex("FFD9");
    };
    add("progressive JPEG of 5000 scans, 10000 x 10000", "scans.jpg", repeated(5000, false));
    add("the same, 100 scans behind an empty comment", "hidden-100.jpg", repeated(100, true));
    add("the same, 5000 scans behind an empty comment", "hidden-5000.jpg", repeated(5000, true));
    {
        // Photo-like, so that it holds what a photo of its size holds: only
        // the count of its scans can refuse it.
        const std::vector<QByteArray> photo = Scans(ProgressivePhoto(4000, 3000, bw_fixture_gray));
        QByteArray file = photo[0] + photo[1] + QByteArray::fromHex("FFFE0000");
        for (int s = 1; s < 100; ++s)
            file += photo[2];
        add("grey 12 MP photo, 100 scans behind an empty comment", "hidden-photo.jpg",
            file + QByteArray::fromHex("FFD9"));
    }
    add("progressive JPEG of 16 passes (the pass limit), 10000 x 10000", "passes.jpg",
        repeated(16, false));
    // Codings that describe a flat picture in a few bytes.
    bw_fixture_options arithmetic{};
    arithmetic.arithmetic = 1;
    add("arithmetic-coded flat JPEG, 10000 x 10000 (whole)", "arith.jpg",
        Jpeg(10000, 10000, bw_fixture_rgb, arithmetic, true));
    add("arithmetic-coded JPEG claiming 10000 x 10000 (cut)", "arith-claim.jpg",
        Claiming(Jpeg(16, 16, bw_fixture_rgb, arithmetic, true), 10000, 10000));
    bw_fixture_options arithmetic444 = arithmetic;
    arithmetic444.progressive = 1;
    arithmetic444.h_samp = arithmetic444.v_samp = 1;
    add("arithmetic progressive 4:4:4 flat JPEG, 9000 x 9000", "arith-444.jpg",
        Jpeg(9000, 9000, bw_fixture_rgb, arithmetic444, true));
    QByteArray rleClaim = BmpClaiming(10000, 10000, 8, 1, QByteArray::fromHex("00000001"));
    rleClaim.remove(54, 1024); // no palette: every pixel black
    Put32(rleClaim, 10, 54);
    Put32(rleClaim, 2, quint32(rleClaim.size()));
    add("58-byte RLE8 BMP claiming 10000 x 10000", "rle-claim.bmp", rleClaim);
    {
        QByteArray rle; // 20000 x 4000: 55 runs of 255 pixels a row, 448 KB
        const QByteArray row =
            QByteArray::fromHex("FF05").repeated(55) + QByteArray::fromHex("0000");
        for (int y = 0; y < 4000; ++y)
            rle += row;
        rle += QByteArray::fromHex("0001");
        add("450 KB RLE8 BMP of runs claiming 20000 x 4000", "rle-runs.bmp",
            BmpClaiming(20000, 4000, 8, 1, rle));
    }
    {
        QByteArray rle; // 10000 x 10000 of nothing but moves up, then the end mark
        for (int y = 0; y < 10000; y += 250)
            rle += QByteArray::fromHex("000200FA");
        rle += QByteArray::fromHex("0001");
        add("RLE8 BMP of moves only, 10000 x 10000", "moves.bmp",
            BmpClaiming(10000, 10000, 8, 1, rle));
    }
    {
        const QString path = dir.filePath("sparse.jpg");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("\xFF\xD8", 2) != 2 ||
            !file.resize(4LL << 30))
            std::abort();
        files.push_back({"4 GB sparse file: a JPEG SOI and zeros", path, true});
    }

    // Legal photos within every limit: they cost what a picture of their
    // size costs, and must be shown.
    goal = false;
    add("progressive 24 MP photo (6000 x 4000)", "photo-progressive.jpg",
        ProgressivePhoto(6000, 4000));
    return files;
}

std::vector<Hostile> MakeFilesAtTheCodedLimit(const QTemporaryDir& dir) {
    std::vector<Hostile> files;
    auto add = [&](const char* what, const char* name, const QByteArray& bytes) {
        files.push_back(Written(dir, what, name, bytes, true));
    };
    bw_fixture_options sequential{}, progressive{}, arithmetic{}, full{};
    progressive.progressive = 1;
    arithmetic.progressive = arithmetic.arithmetic = 1;
    full.progressive = 1;
    full.h_samp = full.v_samp = 1;
    // The largest claims.
    add("sequential colour 4:2:0, 10000 x 10000", "limit-sequential.jpg",
        AtTheCodedLimit(10000, 10000, bw_fixture_rgb, sequential));
    add("progressive colour 4:2:0, 10000 x 10000", "limit-progressive.jpg",
        AtTheCodedLimit(10000, 10000, bw_fixture_rgb, progressive));
    add("arithmetic progressive 4:2:0, 10000 x 10000", "limit-arithmetic.jpg",
        AtTheCodedLimit(10000, 10000, bw_fixture_rgb, arithmetic));
    add("progressive grey, 10000 x 10000", "limit-grey.jpg",
        AtTheCodedLimit(10000, 10000, bw_fixture_gray, progressive));
    add("progressive colour 4:4:4, 10000 x 10000", "limit-444.jpg",
        AtTheCodedLimit(10000, 10000, bw_fixture_rgb, full));
    // The largest of each layout whose whole-picture buffers (2 bytes a
    // coefficient: 3 bytes a pixel at 4:2:0, 2 grey, 6 at 4:4:4, 8 CMYK)
    // stay under the 100 MB that the photo limits allow libjpeg. A picture
    // decoded at half size for the band reader costs 1 byte a pixel more.
    add("progressive colour 4:2:0, 5800 x 5800", "limit-progressive-34mp.jpg",
        AtTheCodedLimit(5800, 5800, bw_fixture_rgb, progressive));
    add("progressive grey, 7200 x 7200", "limit-grey-52mp.jpg",
        AtTheCodedLimit(7200, 7200, bw_fixture_gray, progressive));
    add("progressive colour 4:4:4, 4100 x 4100", "limit-444-17mp.jpg",
        AtTheCodedLimit(4100, 4100, bw_fixture_rgb, full));
    // Four full-size components take a bit a block more than a byte for
    // 128 pixels.
    add("progressive CMYK, 3600 x 3600", "limit-cmyk-13mp.jpg",
        AtTheCodedLimit(3600, 3600, bw_fixture_cmyk_adobe, progressive, 4LL * 450 * 450 / 8 + 1));
    return files;
}
