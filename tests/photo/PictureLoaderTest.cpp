#include "photo/core/PictureLoader.h"
#include "PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

class Loader : public ::testing::Test {
  protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        return WriteFile(dir.filePath(name), bytes);
    }
    // The message the loader throws for the file, or empty when it loads.
    static QString Refusal(const QString& path) {
        try {
            LoadPictureFile(path);
        } catch (const std::runtime_error& e) {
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
void ExpectQuadrants(const QImage& image, int tolerance,
                     const std::function<QRgb(QRgb)>& expected) {
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    for (const QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                           QPoint(3 * w / 4, 3 * h / 4)})
        EXPECT_TRUE(Near(image.pixel(p), expected(QuadrantColor(p.x(), p.y(), w, h)), tolerance))
            << "at " << p.x() << ", " << p.y();
}

QRgb Same(QRgb c) {
    return c;
}
QRgb Grey(QRgb c) {
    return qRgb(qGray(c), qGray(c), qGray(c));
}

TEST_F(Loader, JpegOfEveryColourKind) {
    struct Case {
        const char* name;
        int kind, progressive, bits;
    };
    const Case cases[] = {
        {"colour.jpg", bw_fixture_rgb, 0, 24},
        {"progressive.JPEG", bw_fixture_rgb, 1, 24},
        {"grey.jpg", bw_fixture_gray, 0, 8},
        {"grey-progressive.jpg", bw_fixture_gray, 1, 8},
        {"adobe-cmyk.jpg", bw_fixture_cmyk_adobe, 0, 32},
        {"adobe-ycck.jpg", bw_fixture_ycck_adobe, 0, 32},
        {"plain-cmyk.jpg", bw_fixture_cmyk_plain, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = QuadrantPicture(64, 48);
        const TLoadedPicture p =
            LoadPictureFile(Write(c.name, JpegFile(source, c.kind, c.progressive)));
        EXPECT_EQ(p.Image.size(), QSize(64, 48));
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
        EXPECT_EQ(p.Image.size(), QSize(20, 10));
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
        EXPECT_EQ(rle8.Image.pixel(x, 1), red) << x;
        EXPECT_EQ(rle8.Image.pixel(x, 0), x < 3 ? green : black) << x;
    }
    const TLoadedPicture rle4 =
        LoadPictureFile(Write("rle4.bmp", RleBmp(5, 1, 4, {black, red, green},
                                                 QByteArray::fromHex("0512"
                                                                     "0001"))));
    EXPECT_EQ(rle4.BitsPerPixel, 4);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(rle4.Image.pixel(x, 0), x % 2 ? green : red) << x;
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
    EXPECT_EQ(runs.Image.size(), QSize(3, 2));
    EXPECT_EQ(runs.Image.pixel(2, 1), red);   // the first run, cut at the edge
    EXPECT_EQ(runs.Image.pixel(0, 0), black); // the move left the picture: nothing more drawn

    BmpLayout indices;
    indices.width = 4, indices.height = 1, indices.bits = 8;
    indices.palette = {red, red};
    indices.value = [](int x, int) { return std::uint32_t(x * 80); };
    QByteArray bmp = WithHeaderField(BmpFile(indices), 46, 2); // two palette entries used
    const TLoadedPicture past = LoadPictureFile(Write("indices.bmp", bmp));
    EXPECT_EQ(past.Image.pixel(0, 0), red);
    EXPECT_EQ(past.Image.pixel(3, 0), black);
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

QByteArray WithJpegSize(QByteArray jpeg, int width, int height) {
    const qsizetype sof = jpeg.indexOf(QByteArray::fromHex("FFC0"));
    qToBigEndian(quint16(height), jpeg.data() + sof + 5);
    qToBigEndian(quint16(width), jpeg.data() + sof + 7);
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
        {"half-header.bmp", Cut(bmp, 30), "ends inside its header"},
        {"wide.jpg", WithJpegSize(jpeg, 40000, 8), "30000 pixels"},
        {"huge.jpg", WithJpegSize(jpeg, 20000, 20000), "100 megapixels"},
        {"wide.bmp", WithHeaderField(bmp, 18, 30001), "30000 pixels"},
        {"huge.bmp", WithHeaderField(WithHeaderField(bmp, 18, 12000), 22, 12000), "100 megapixels"},
        {"scans.jpg", JpegFile(QuadrantPicture(16, 16), bw_fixture_rgb, 2), "more than 100 scans"},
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

TEST_F(Loader, FileCutInsideItsPixelDataIsShownAsFarAsItGoes) {
    const QByteArray jpeg = JpegFile(QuadrantPicture(64, 64), bw_fixture_rgb);
    const qsizetype start = ScanDataStart(jpeg);
    const TLoadedPicture cutJpeg =
        LoadPictureFile(Write("cut.jpg", Cut(jpeg, start + (jpeg.size() - start) / 3)));
    EXPECT_TRUE(cutJpeg.Partial);
    EXPECT_EQ(cutJpeg.Image.size(), QSize(64, 64));
    EXPECT_TRUE(Near(cutJpeg.Image.pixel(8, 8), QuadrantColor(8, 8, 64, 64), 8));

    const QByteArray progressive = JpegFile(QuadrantPicture(64, 64), bw_fixture_rgb, 1);
    const TLoadedPicture cutProgressive =
        LoadPictureFile(Write("cut-progressive.jpg", Cut(progressive, progressive.size() * 2 / 3)));
    EXPECT_TRUE(cutProgressive.Partial);
    EXPECT_TRUE(Near(cutProgressive.Image.pixel(8, 8), QuadrantColor(8, 8, 64, 64), 40));

    // Rows are stored bottom first: the bottom half is there, the top is black.
    const QByteArray bmp = QuadrantBmp(64, 64, 24);
    const TLoadedPicture cutBmp = LoadPictureFile(Write("cut.bmp", Cut(bmp, 54 + 192 * 40 + 100)));
    EXPECT_TRUE(cutBmp.Partial);
    EXPECT_EQ(cutBmp.Image.pixel(8, 60), QuadrantColor(8, 60, 64, 64));
    EXPECT_EQ(cutBmp.Image.pixel(8, 24), QuadrantColor(8, 24, 64, 64)); // row 40 from the bottom
    EXPECT_EQ(cutBmp.Image.pixel(8, 23), qRgb(0, 0, 0));
    EXPECT_EQ(cutBmp.Image.pixel(60, 0), qRgb(0, 0, 0));
}

// The fuzzer's seeds are whole files of every layout and must load; inputs
// that once crashed or hung a reader must now be read or refused, quickly.
TEST(FuzzInputs, SeedsLoadAndFoundInputsAreHandled) {
    const QFileInfoList seeds = QDir(PHOTO_FUZZ_SEEDS).entryInfoList(QDir::Files);
    EXPECT_GE(seeds.size(), 10);
    for (const QFileInfo& seed : seeds)
        EXPECT_NO_THROW(LoadPictureFile(seed.filePath())) << seed.fileName().toStdString();
    for (const QFileInfo& found : QDir(PHOTO_FUZZ_FIXTURES).entryInfoList(QDir::Files)) {
        QFile file(found.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (TPictureFileType type : {TPictureFileType::Jpeg, TPictureFileType::Bmp}) {
            const auto start = std::chrono::steady_clock::now();
            try {
                DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              std::size_t(bytes.size()), type);
            } catch (const std::runtime_error&) {
            }
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
                << found.fileName().toStdString();
        }
    }
}

} // namespace
