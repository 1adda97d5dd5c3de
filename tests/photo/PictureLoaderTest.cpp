#include "photo/core/PictureLoader.h"
#include "PictureFixtures.h"
#include "foundation/core/jpeg_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Loader : public ::testing::Test {
  protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteFile(dir.filePath(name), bytes);
    }
    // The message the loader throws for the file, or empty when it loads.
    // A read at the smallest size gives the same answer: the limits hold for
    // what the file claims, not for the pixels asked of it.
    static QString Refusal(const QString& path) {
        const QString whole = RefusalAt(path, {});
        EXPECT_EQ(RefusalAt(path, {.LeastLongerSide = 1}).toStdString(), whole.toStdString());
        return whole;
    }
    static QString RefusalAt(const QString& path, TPictureReadSize size) {
        try {
            LoadPictureFile(path, kPhotoLimits, size);
        } catch (const TPictureFileError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    QTemporaryDir dir;
};

::testing::AssertionResult Near(QRgb actual, QRgb expected, int tolerance) {
    const int d = std::max({std::abs(qRed(actual) - qRed(expected)),
                            std::abs(qGreen(actual) - qGreen(expected)),
                            std::abs(qBlue(actual) - qBlue(expected))});
    if (d <= tolerance && qAlpha(actual) == 255) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::hex << "pixel 0x" << actual << " is not near 0x" << expected;
}

// Checks the middle of each quadrant against the colour `expected` gives.
void ExpectQuadrants(const TPicture& image, int tolerance,
                     const std::function<QRgb(QRgb)>& expected) {
    const int w = image.Width(), h = image.Height();
    for (const QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                           QPoint(3 * w / 4, 3 * h / 4)})
        EXPECT_TRUE(
            Near(image.Pixel(p.x(), p.y()), expected(QuadrantColor(p.x(), p.y(), w, h)), tolerance))
            << "at " << p.x() << ", " << p.y();
}

QRgb Same(QRgb c) {
    return c;
}
QRgb Grey(QRgb c) {
    return qRgb(qGray(c), qGray(c), qGray(c));
}

// Whether this process has the file open, or mapped into its memory.
bool IsOpenHere(const QByteArray& path) {
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
        if (QFile::encodeName(fd.symLinkTarget()) == path) return true;
    return false;
}
bool IsMappedHere(const QByteArray& path) {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(" " + path + "\n");
}

TEST_F(Loader, JpegOfEveryColourKindAndCoding) {
    struct Case {
        const char* name;
        int kind;
        JpegCoding options;
        int bits;
    };
    const Case cases[] = {
        {"colour.jpg", bw_fixture_rgb, {}, 24},
        {"progressive.JPEG", bw_fixture_rgb, {.progressive = 1}, 24},
        {"arithmetic.jpg", bw_fixture_rgb, {.arithmetic = 1}, 24},
        {"arithmetic-progressive.jpg", bw_fixture_rgb, {.progressive = 1, .arithmetic = 1}, 24},
        {"restarts.jpg", bw_fixture_rgb, {.restartRows = 1}, 24},
        {"411.jpg", bw_fixture_rgb, {.hSamp = 4, .vSamp = 1}, 24},
        {"440.jpg", bw_fixture_rgb, {.hSamp = 1, .vSamp = 2}, 24},
        {"grey.jpg", bw_fixture_gray, {}, 8},
        {"grey-progressive.jpg", bw_fixture_gray, {.progressive = 1}, 8},
        {"adobe-cmyk.jpg", bw_fixture_cmyk_adobe, {}, 32},
        {"adobe-ycck.jpg", bw_fixture_ycck_adobe, {}, 32},
        {"plain-cmyk.jpg", bw_fixture_cmyk_plain, {}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = QuadrantPicture(64, 48);
        const TLoadedPicture p =
            LoadPictureFile(Write(c.name, JpegFile(source, c.kind, c.options)));
        EXPECT_EQ(p.Image.Size(), QSize(64, 48));
        EXPECT_EQ(p.BitsPerPixel, c.bits);
        EXPECT_FALSE(p.Partial);
        ExpectQuadrants(p.Image, 8, c.kind == bw_fixture_gray ? Grey : Same);
    }
}

QByteArray WithHeaderField(QByteArray bmp, int offset, quint32 value) {
    qToLittleEndian(value, bmp.data() + offset);
    return bmp;
}

// A BMP with the given palette and run-length data in place of rows.
QByteArray RleBmp(int width, int height, int bits, std::vector<QRgb> palette,
                  const QByteArray& data) {
    BmpLayout s;
    s.width = width, s.height = height, s.bits = bits;
    s.palette = std::move(palette);
    s.value = [](int, int) { return 0u; };
    QByteArray bmp = BmpFile(s);
    bmp.truncate(qsizetype(qFromLittleEndian<quint32>(bmp.constData() + 10)));
    bmp += data;
    return WithHeaderField(WithHeaderField(bmp, 30, bits == 8 ? 1 : 2), 2, quint32(bmp.size()));
}

TEST_F(Loader, BmpKeepsItsOwnBitCount) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        const TLoadedPicture p =
            LoadPictureFile(Write(QString("q%1.bmp").arg(bits), QuadrantBmp(20, 10, bits)));
        EXPECT_EQ(p.Image.Size(), QSize(20, 10));
        EXPECT_EQ(p.BitsPerPixel, bits);
        EXPECT_FALSE(p.Partial);
        // One bit holds two colours: the left and right halves of the top row.
        if (bits == 1)
            ExpectQuadrants(p.Image, 0, [](QRgb c) {
                return c == qRgb(30, 30, 220)     ? qRgb(220, 30, 30)
                       : c == qRgb(255, 255, 255) ? qRgb(0, 200, 0)
                                                  : c;
            });
        else
            ExpectQuadrants(p.Image, bits == 16 ? 7 : 0, Same);
    }
}

TEST_F(Loader, BmpLayouts) {
    // Top-down rows.
    BmpLayout topDown;
    topDown.width = 6, topDown.height = 4, topDown.topDown = true;
    topDown.value = [](int x, int y) {
        return std::uint32_t(QuadrantColor(x, y, 6, 4) & 0xFFFFFF);
    };
    ExpectQuadrants(LoadPictureFile(Write("topdown.bmp", BmpFile(topDown))).Image, 0, Same);

    // 16 bits with 5-6-5 bit fields, 32 bits with the channels in another order.
    BmpLayout rgb565 = topDown;
    rgb565.topDown = false, rgb565.bits = 16, rgb565.compression = 3;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    rgb565.value = [](int x, int y) {
        const QRgb c = QuadrantColor(x, y, 6, 4);
        return std::uint32_t((qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3);
    };
    const TLoadedPicture p565 = LoadPictureFile(Write("565.bmp", BmpFile(rgb565)));
    EXPECT_EQ(p565.BitsPerPixel, 16);
    ExpectQuadrants(p565.Image, 7, Same);

    BmpLayout swapped = rgb565;
    swapped.bits = 32, swapped.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    swapped.value = [](int x, int y) {
        const QRgb c = QuadrantColor(x, y, 6, 4);
        return std::uint32_t(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    };
    ExpectQuadrants(LoadPictureFile(Write("bgr32.bmp", BmpFile(swapped))).Image, 0, Same);

    // Run-length data: a run, an end of row, literal pixels with padding, end of
    // picture; the pixel never written stays black.
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), black = qRgb(0, 0, 0);
    const TLoadedPicture rle8 =
        LoadPictureFile(Write("rle8.bmp", RleBmp(4, 2, 8, {black, red, green},
                                                 QByteArray::fromHex("0401"
                                                                     "0000"
                                                                     "0003020202"
                                                                     "00"
                                                                     "0001"))));
    EXPECT_EQ(rle8.BitsPerPixel, 8);
    EXPECT_FALSE(rle8.Partial);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(rle8.Image.Pixel(x, 1), red) << x;
        EXPECT_EQ(rle8.Image.Pixel(x, 0), x < 3 ? green : black) << x;
    }
    const TLoadedPicture rle4 =
        LoadPictureFile(Write("rle4.bmp", RleBmp(5, 1, 4, {black, red, green},
                                                 QByteArray::fromHex("0512"
                                                                     "0001"))));
    EXPECT_EQ(rle4.BitsPerPixel, 4);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(rle4.Image.Pixel(x, 0), x % 2 ? green : red) << x;
}

// Runs and moves that reach past the picture, and palette indices past the
// palette, must stay inside the picture (the sanitizers watch the writes).
TEST_F(Loader, HostileBmpStaysInsideItsPicture) {
    const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    const TLoadedPicture runs =
        LoadPictureFile(Write("runs.bmp", RleBmp(3, 2, 8, {black, red},
                                                 QByteArray::fromHex("FF01"
                                                                     "0002FFFF"
                                                                     "0005010101010100"
                                                                     "0000"
                                                                     "FF01"))));
    EXPECT_EQ(runs.Image.Size(), QSize(3, 2));
    EXPECT_EQ(runs.Image.Pixel(2, 1), red);   // the first run, cut at the edge
    EXPECT_EQ(runs.Image.Pixel(0, 0), black); // the move left the picture: nothing more drawn

    BmpLayout indices;
    indices.width = 4, indices.height = 1, indices.bits = 8;
    indices.palette = {red, red};
    indices.value = [](int x, int) { return std::uint32_t(x * 80); };
    QByteArray bmp = WithHeaderField(BmpFile(indices), 46, 2); // two palette entries used
    const TLoadedPicture past = LoadPictureFile(Write("indices.bmp", bmp));
    EXPECT_EQ(past.Image.Pixel(0, 0), red);
    EXPECT_EQ(past.Image.Pixel(3, 0), black);
    EXPECT_TRUE(Refusal(Write("offset.bmp", WithHeaderField(bmp, 10, 20)))
                    .contains("points into the header"));
}

QByteArray Cut(const QByteArray& bytes, qsizetype size) {
    return bytes.left(size);
}

// The file offset where the first scan's data begins.
qsizetype ScanDataStart(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf(QByteArray::fromHex("FFDA"));
    return sos + 2 + (uchar(jpeg[sos + 2]) << 8 | uchar(jpeg[sos + 3]));
}

// The same JPEG claiming another size in its frame header, of any coding.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 0; i + 9 < jpeg.size(); ++i) {
        const uchar code = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xFF && (code & 0xF0) == 0xC0 && code != 0xC4 && code != 0xC8 &&
            code != 0xCC) {
            qToBigEndian(quint16(height), jpeg.data() + i + 5);
            qToBigEndian(quint16(width), jpeg.data() + i + 7);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// The JPEG with `bytes` put where its first scan's coded data ends.
QByteArray AfterFirstScan(QByteArray jpeg, const QByteArray& bytes) {
    for (qsizetype i = ScanDataStart(jpeg); i + 1 < jpeg.size(); ++i) {
        const uchar next = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xFF && next != 0x00 && next != 0xFF && (next < 0xD0 || next > 0xD7))
            return jpeg.insert(i, bytes);
    }
    ADD_FAILURE() << "no marker after the first scan";
    return jpeg;
}

TEST_F(Loader, RefusesWithAMessageNamingTheFile) {
    const QByteArray jpeg = JpegFile(QuadrantPicture(64, 64), bw_fixture_rgb);
    const QByteArray bmp = QuadrantBmp(64, 64, 24);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.jpg", {}, "empty"},
        {"empty.bmp", {}, "empty"},
        {"text.jpg", "hello, world", "Not a JPEG file"},
        {"bmp-inside.jpg", bmp, "Not a JPEG file"},
        {"jpeg-inside.bmp", jpeg, "not a BMP file"},
        {"odd-header.bmp", WithHeaderField(bmp, 14, 77), "not a known BMP header"},
        {"bits.bmp", WithHeaderField(bmp, 28, 7), "7 bits per pixel"},
        {"no-pixels.jpg", Cut(jpeg, ScanDataStart(jpeg)), "ends before its pixel data"},
        {"half-header.jpg", Cut(jpeg, ScanDataStart(jpeg) / 2), "ends before its pixel data"},
        {"no-pixels.bmp", Cut(bmp, 54), "ends before its pixel data"},
        {"cut.bmp", Cut(bmp, bmp.size() - 1), "cut short"},
        // 70 bytes claiming 10000 x 10000 pixels of 32 bits.
        {"bomb.bmp", WithHeaderField(WithHeaderField(QuadrantBmp(2, 2, 32), 18, 10000), 22, 10000),
         "cut short"},
        {"unended-rle.bmp", RleBmp(4, 2, 8, {qRgb(0, 0, 0)}, QByteArray::fromHex("04010000")),
         "run-length data ends before the end of the picture"},
        {"half-header.bmp", Cut(bmp, 30), "ends inside its header"},
        {"wide.jpg", WithJpegSize(jpeg, 40000, 8), "30000 pixels"},
        {"huge.jpg", WithJpegSize(jpeg, 20000, 20000), "100 megapixels"},
        {"claims-100-megapixels.jpg", WithJpegSize(jpeg, 10000, 10000),
         "too small for its picture"},
        {"wide.bmp", WithHeaderField(bmp, 18, 30001), "30000 pixels"},
        {"huge.bmp", WithHeaderField(WithHeaderField(bmp, 18, 12000), 22, 12000), "100 megapixels"},
        {"scans.jpg", JpegFile(QuadrantPicture(16, 16), bw_fixture_rgb, 2), "more than 100 scans"},
        // 64 scans of one component: 64 passes over the picture.
        {"passes.jpg", JpegFile(QuadrantPicture(16, 16), bw_fixture_gray, 2),
         "pass over the picture 64.0 times"},
        // The same behind an empty comment (a marker of length 0), which
        // libjpeg reads past.
        {"hidden-passes.jpg",
         AfterFirstScan(JpegFile(QuadrantPicture(16, 16), bw_fixture_gray, 2),
                        QByteArray::fromHex("FFFE0000")),
         "pass over the picture 64.0 times"},
        {"photo.png", jpeg, "only .jpg, .jpeg and .bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.name, c.bytes);
        const QString message = Refusal(path);
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
    }
    EXPECT_TRUE(Refusal(dir.filePath("missing.jpg")).contains("does not exist"));
}

// A JPEG cut inside its pixel data is shown as far as it decodes.
TEST_F(Loader, JpegCutInsideItsPixelDataIsShownAsFarAsItGoes) {
    const QByteArray jpeg = JpegFile(QuadrantPicture(64, 64), bw_fixture_rgb);
    const qsizetype start = ScanDataStart(jpeg);
    const TLoadedPicture cutJpeg =
        LoadPictureFile(Write("cut.jpg", Cut(jpeg, start + (jpeg.size() - start) / 3)));
    EXPECT_TRUE(cutJpeg.Partial);
    EXPECT_EQ(cutJpeg.Image.Size(), QSize(64, 64));
    EXPECT_TRUE(Near(cutJpeg.Image.Pixel(8, 8), QuadrantColor(8, 8, 64, 64), 8));

    const QByteArray progressive = JpegFile(QuadrantPicture(64, 64), bw_fixture_rgb, 1);
    const TLoadedPicture cutProgressive =
        LoadPictureFile(Write("cut-progressive.jpg", Cut(progressive, progressive.size() * 2 / 3)));
    EXPECT_TRUE(cutProgressive.Partial);
    EXPECT_TRUE(Near(cutProgressive.Image.Pixel(8, 8), QuadrantColor(8, 8, 64, 64), 40));
}

// The least coded data a whole JPEG needs: 2 bits a block in a sequential
// Huffman file, 1 in a progressive one. A flat picture with Huffman tables
// made for it comes within a few bytes of that bound, so files just at the
// bound load and files just below it (which cannot be whole) are refused
// before their picture is allocated.
TEST_F(Loader, JpegTooSmallForItsPictureIsRefused) {
    // 2000 x 1600 in 4:2:0: 250 x 200 luma blocks and 2 x 125 x 100 chroma.
    const qint64 blocks = 250 * 200 + 2 * 125 * 100;
    const QRgb blue = qRgb(40, 90, 200);
    struct Case {
        const char* name;
        JpegCoding options;
        qint64 leastBytes;
    };
    const Case cases[] = {
        {"sequential.jpg", {.optimize = 1}, blocks * 2 / 8},
        {"progressive.jpg", {.progressive = 1, .optimize = 1}, blocks / 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray whole = FlatJpeg(2000, 1600, blue, bw_fixture_rgb, c.options);
        const qsizetype start = ScanDataStart(whole);
        if (!c.options.progressive) {
            EXPECT_LE(whole.size() - start, c.leastBytes + 8);
        }
        const TLoadedPicture p = LoadPictureFile(Write(c.name, whole));
        EXPECT_FALSE(p.Partial);
        EXPECT_TRUE(Near(p.Image.Pixel(1999, 1599), blue, 3));
        const QString message = Refusal(Write(c.name, Cut(whole, start + c.leastBytes - 1)));
        EXPECT_TRUE(message.contains("too small for its picture")) << message.toStdString();
    }

    // Arithmetic coding has no such bound: a flat picture codes in a few
    // bytes, and loads while it is small.
    const QByteArray arithmetic =
        FlatJpeg(2000, 1600, blue, bw_fixture_rgb, JpegCoding{.arithmetic = 1});
    EXPECT_LT(arithmetic.size() - ScanDataStart(arithmetic), 100);
    EXPECT_TRUE(
        Near(LoadPictureFile(Write("arithmetic.jpg", arithmetic)).Image.Pixel(5, 5), blue, 3));

    // A flat 100-megapixel photo is small, and loads.
    const TLoadedPicture large =
        LoadPictureFile(Write("flat.jpg", FlatJpeg(10000, 10000, blue, bw_fixture_rgb)));
    EXPECT_EQ(large.Image.Size(), QSize(10000, 10000));
    EXPECT_FALSE(large.Partial);
    EXPECT_TRUE(Near(large.Image.Pixel(9999, 9999), blue, 3));

    // A few kilobytes of progressive CMYK claiming 10000 x 10000 pixels.
    const QByteArray cmyk = JpegFile(QuadrantPicture(64, 64), bw_fixture_cmyk_adobe, 1);
    QByteArray bomb = cmyk;
    const qsizetype sof = bomb.indexOf(QByteArray::fromHex("FFC2"));
    qToBigEndian(quint16(10000), bomb.data() + sof + 5);
    qToBigEndian(quint16(10000), bomb.data() + sof + 7);
    EXPECT_TRUE(Refusal(Write("bomb.jpg", bomb)).contains("too small for its picture"));
}

// The decoder itself holds libjpeg to the scan limits, counting the scans
// libjpeg reads, whatever the count made before decoding saw.
TEST_F(Loader, TheDecoderStopsAtTheScansLibjpegReads) {
    // 64 scans of one component behind an empty comment: 64 passes.
    const QString path =
        Write("passes.jpg", AfterFirstScan(JpegFile(QuadrantPicture(16, 16), bw_fixture_gray, 2),
                                           QByteArray::fromHex("FFFE0000")));
    struct Case {
        bw_jpeg_limits limits;
        const char* refusal; // nullptr: decodes
    };
    const Case cases[] = {
        {{100, 16, 64L << 20}, "pass over the picture more than the 16 times"},
        {{10, 100, 64L << 20}, "more than 10 scans"},
        {{64, 64, 64L << 20}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits.max_scans);
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        bw_jpeg_info info{};
        char error[512] = {};
        bw_jpeg_decoder* decoder = bw_jpeg_open(fd, QFileInfo(path).size(), &info, error, 512);
        ASSERT_NE(decoder, nullptr) << error;
        int status = bw_jpeg_start(decoder, &c.limits, error, sizeof error);
        std::vector<unsigned char> pixels(16 * 16 * 4);
        if (status == 0)
            status = bw_jpeg_read(decoder, pixels.data(), 16 * 4, 16, error, sizeof error);
        bw_jpeg_close(decoder);
        close(fd);
        if (c.refusal) {
            EXPECT_EQ(status, -1);
            EXPECT_TRUE(std::strstr(error, c.refusal)) << error;
        } else {
            EXPECT_EQ(status, 0) << error;
            EXPECT_TRUE(Near(qRgba(pixels[2], pixels[1], pixels[0], pixels[3]),
                             Grey(QuadrantColor(0, 0, 16, 16)), 8));
        }
    }
}

// Codings that describe a flat picture in a few bytes (arithmetic JPEG,
// run lengths in BMP) may claim no more than a real photo of the file's size
// holds; small pictures load however little data they have, and so do
// photo-like ones of any coding.
TEST_F(Loader, ClaimsFarBeyondWhatTheFileHoldsAreRefused) {
    const QRgb black = qRgb(0, 0, 0);
    const QByteArray rle8 = RleBmp(4, 2, 8, {black}, QByteArray::fromHex("04000000 0001"));
    const QByteArray rle4 = RleBmp(4, 2, 4, {black}, QByteArray::fromHex("04000000 0001"));
    const QImage small = QuadrantPicture(16, 16);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case hostile[] = {
        {"rle8.bmp", WithHeaderField(WithHeaderField(rle8, 18, 10000), 22, 10000)},
        {"rle4.bmp", WithHeaderField(WithHeaderField(rle4, 18, 20000), 22, 4000)},
        {"arithmetic.jpg",
         WithJpegSize(JpegFile(small, bw_fixture_rgb, JpegCoding{.arithmetic = 1}), 10000, 10000)},
        {"arithmetic-progressive-444.jpg",
         WithJpegSize(
             JpegFile(small, bw_fixture_rgb,
                      JpegCoding{.progressive = 1, .arithmetic = 1, .hSamp = 1, .vSamp = 1}),
             9000, 9000)},
    };
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.name);
        const QString message = Refusal(Write(c.name, c.bytes));
        EXPECT_TRUE(message.contains("too small for its picture")) << message.toStdString();
    }

    // Run lengths of 255 pixels, 2550 pixels a row: 22 bytes a row, 116
    // pixels a byte. Claiming 300 rows more than the data has (left black)
    // makes it 133 pixels a byte.
    QByteArray rows;
    for (int y = 0; y < 2000; ++y)
        rows += QByteArray::fromHex("FF01").repeated(10) + QByteArray::fromHex("0000");
    rows += QByteArray::fromHex("0001");
    const QRgb red = qRgb(200, 0, 0);
    const QByteArray runs =
        WithHeaderField(WithHeaderField(RleBmp(2, 1, 8, {black, red}, rows), 18, 2550), 22, 2000);
    const TLoadedPicture loaded = LoadPictureFile(Write("runs.bmp", runs));
    EXPECT_EQ(loaded.Image.Pixel(2549, 1999), red);
    const QString message = Refusal(Write("runs.bmp", WithHeaderField(runs, 22, 2300)));
    EXPECT_TRUE(message.contains("too small for its picture")) << message.toStdString();

    // A photo-like picture of 4.4 megapixels, arithmetic-coded, loads.
    QImage photo(2200, 2000, QImage::Format_RGB32);
    std::uint32_t seed = 1;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29);
            photo.setPixel(x, y, qRgb(x / 11 + grain, y / 9 + grain, 120 + grain));
        }
    const TLoadedPicture arithmetic = LoadPictureFile(
        Write("photo.jpg", JpegFile(photo, bw_fixture_rgb, JpegCoding{.arithmetic = 1})));
    EXPECT_FALSE(arithmetic.Partial);
    EXPECT_TRUE(Near(arithmetic.Image.Pixel(2199, 1999), photo.pixel(2199, 1999), 20));
}

// Loads `path` while another thread cuts the file short as soon as the
// reader has mapped it, or has had it open for a moment. Returns 0 when the
// load ended in a refusal naming the file (or before the cut).
int LoadWhileTheFileIsCut(const QString& path) {
    const QByteArray canonical = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    std::atomic<bool> done{false};
    std::thread cutter([&] {
        std::chrono::steady_clock::time_point openedAt{};
        while (!done) {
            const bool open = IsOpenHere(canonical);
            if (open && openedAt == std::chrono::steady_clock::time_point{})
                openedAt = std::chrono::steady_clock::now();
            if (IsMappedHere(canonical) || (open && std::chrono::steady_clock::now() - openedAt >
                                                        std::chrono::milliseconds(5))) {
                if (truncate(canonical.constData(), 54 + 3000) == 0) return;
            }
        }
    });
    int result = 0;
    try {
        LoadPictureFile(path);
    } catch (const TPictureFileError& e) {
        if (!QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(path))) result = 1;
    }
    done = true;
    cutter.join();
    QDir(QFileInfo(path).path()).removeRecursively(); // the child ends without clean-up
    return result;
}

// What a file may cost besides its picture is capped: a file larger than the
// limit is refused before a byte is read (here a sparse file that costs no
// disk), and libjpeg's whole-picture buffers for multi-scan files are held to
// their cap.
TEST_F(Loader, FileSizeAndWorkingMemoryAreCapped) {
    const QString sparse = Write("sparse.jpg", QByteArray::fromHex("FFD8"));
    ASSERT_TRUE(QFile::resize(sparse, kPhotoLimits.MaxFileBytes + 1));
    EXPECT_TRUE(Refusal(sparse).contains("larger than 512 MB are not opened"));

    // Four full-size components of 1000 x 1000: 8 MB of coefficients.
    const QByteArray cmyk = JpegFile(QuadrantPicture(1000, 1000), bw_fixture_cmyk_adobe,
                                     JpegCoding{.progressive = 1, .hSamp = 1, .vSamp = 1});
    const QString path = Write("cmyk.jpg", cmyk);
    EXPECT_NO_THROW(LoadPictureFile(path));
    TPictureLimits small = kPhotoLimits;
    small.MaxJpegWorkMemory = 4L << 20;
    try {
        LoadPictureFile(path, small);
        ADD_FAILURE() << "loaded within a 4 MB cap";
    } catch (const TPictureFileError& e) {
        EXPECT_TRUE(QString(e.what()).contains("more working memory than the 4 MB allowed"))
            << e.what();
    }
}

// Another program may cut a file short while it is read; the reader then
// finds it damaged, and the program lives on (a mapped file would end it
// with SIGBUS at the first page past the new end).
TEST_F(Loader, AFileCutShortWhileItIsReadIsDamagedNotFatal) {
    const QString path = Write("shrinking.bmp", QuadrantBmp(3000, 2000, 24));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(LoadWhileTheFileIsCut(path)), ::testing::ExitedWithCode(0), "");
}

// The name may be pointed at a pipe between any check of it and the open:
// the reader must refuse the pipe, never wait on it for a writer.
TEST_F(Loader, APipeSwappedInForTheFileIsNeverWaitedOn) {
    Write("real.jpg", JpegFile(QuadrantPicture(16, 16), bw_fixture_rgb));
    const QByteArray pipe = QFile::encodeName(dir.filePath("pipe"));
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    const QByteArray link = QFile::encodeName(dir.filePath("photo.jpg"));
    const QByteArray next = link + ".next";
    ASSERT_EQ(symlink("real.jpg", link.constData()), 0);

    using Clock = std::chrono::steady_clock;
    std::atomic<bool> stop{false};
    std::atomic<Clock::rep> loadStarted{0}; // 0 while no load runs
    std::atomic<int> stalls{0};
    std::thread swapper([&] {
        for (bool toPipe = true; !stop; toPipe = !toPipe) {
            unlink(next.constData());
            if (symlink(toPipe ? "pipe" : "real.jpg", next.constData()) == 0)
                rename(next.constData(), link.constData());
        }
    });
    std::thread watchdog([&] {
        while (!stop) {
            const Clock::rep started = loadStarted;
            if (started && Clock::now().time_since_epoch().count() - started >
                               std::chrono::nanoseconds(std::chrono::seconds(1)).count()) {
                ++stalls; // a load waits on the pipe: release it with a writer
                const int fd = open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) close(fd);
                loadStarted = 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    int loaded = 0, refused = 0;
    QString other;
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < end && (loaded < 50 || refused < 50)) {
        loadStarted = Clock::now().time_since_epoch().count();
        try {
            LoadPictureFile(QFile::decodeName(link));
            ++loaded;
        } catch (const TPictureFileError& e) {
            const QString message = QString::fromUtf8(e.what());
            if (message.contains("it is not a file"))
                ++refused;
            else
                other = message;
        }
        loadStarted = 0;
    }
    stop = true;
    swapper.join();
    watchdog.join();
    EXPECT_EQ(stalls, 0) << "a load waited on the pipe";
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(other.isEmpty()) << other.toStdString();
}

// The fuzzer's seeds are whole files of every layout and must load; inputs
// that once crashed or hung a reader must now be read or refused, quickly,
// through the same file reading as the page.
TEST(FuzzInputs, SeedsLoadAndFoundInputsAreHandled) {
    const QFileInfoList seeds = QDir(PHOTO_FUZZ_SEEDS).entryInfoList(QDir::Files);
    EXPECT_GE(seeds.size(), 10);
    for (const QFileInfo& seed : seeds)
        EXPECT_NO_THROW(LoadPictureFile(seed.filePath())) << seed.fileName().toStdString();
    QTemporaryDir dir;
    for (const QFileInfo& found : QDir(PHOTO_FUZZ_FIXTURES).entryInfoList(QDir::Files)) {
        if (found.suffix() == "md") continue;
        for (const char* name : {"found.jpg", "found.bmp"}) {
            const QString path = dir.filePath(name);
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(found.filePath(), path));
            const auto start = std::chrono::steady_clock::now();
            try {
                LoadPictureFile(path);
            } catch (const TPictureFileError&) {
            }
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
                << found.fileName().toStdString();
        }
    }
}

} // namespace
