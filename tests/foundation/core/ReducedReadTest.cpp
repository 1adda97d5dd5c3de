// Pictures read smaller than their files hold them: the size each request
// gets, and colours that match the whole picture scaled down; and the whole
// picture read again a strip at a time, small and large.
#include "foundation/core/PictureFile.h"
#include "foundation/widgets/PictureImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr TPictureLimits kLimits{.MaxSide = 30000,
                                 .MaxPixels = 100'000'000,
                                 .MaxFileBytes = 1 << 30,
                                 .MaxScans = 100,
                                 .MaxScanPasses = 16,
                                 .MaxJpegWorkMemory = 1 << 28};

// Smooth colour fields with a few hard edges, of an odd size so that the
// reduced sides round up.
QImage Scene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int band = (x / 97) % 3;
            image.setPixel(x, y,
                           qRgb(40 + 180 * x / width, 200 - 150 * y / height,
                                band == 0   ? 60
                                : band == 1 ? 140
                                            : 220));
        }
    return image;
}

class ReducedRead : public testing::Test {
  protected:
    QString Save(const QString& name, const QImage& image) {
        const QString path = dir.filePath(name);
        SavePictureFile(PictureOf(image), path);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ReducedRead, TakesTheLargestReductionThatKeepsTheLongerSide) {
    const QString jpeg = Save("scene.jpg", Scene(1001, 601));
    struct Case {
        int least;
        int reduction, width, height;
    };
    const Case cases[] = {
        {0, 1, 1001, 601},  {1, 8, 126, 76},     {126, 8, 126, 76},
        {127, 4, 251, 151}, {251, 4, 251, 151},  {252, 2, 501, 301},
        {501, 2, 501, 301}, {502, 1, 1001, 601}, {5000, 1, 1001, 601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.least);
        const TLoadedPicture p = ReadPictureFile(jpeg, kLimits, {c.least});
        EXPECT_EQ(p.Reduction, c.reduction);
        EXPECT_EQ(p.Image.Size(), QSize(c.width, c.height));
        EXPECT_EQ(p.FileSize, QSize(1001, 601));
    }
    // The longer side counts, whichever way the picture stands.
    const QString tall = Save("tall.jpg", Scene(300, 900));
    EXPECT_EQ(ReadPictureFile(tall, kLimits, {400}).Image.Size(), QSize(150, 450));
}

TEST_F(ReducedRead, ColoursMatchTheWholePictureScaledDown) {
    const QString jpeg = Save("scene.jpg", Scene(1001, 601));
    const TPicture whole = ReadPictureFile(jpeg, kLimits).Image;
    for (const int least : {500, 250, 120}) {
        const TLoadedPicture reduced = ReadPictureFile(jpeg, kLimits, {least});
        const int k = reduced.Reduction;
        SCOPED_TRACE(k);
        // Each reduced pixel against the mean of the k x k pixels it covers.
        double sum = 0;
        int worst = 0, count = 0;
        for (int y = 0; y + 1 < reduced.Image.Height(); ++y)
            for (int x = 0; x + 1 < reduced.Image.Width(); ++x) {
                int mean[3] = {};
                for (int j = 0; j < k; ++j)
                    for (int i = 0; i < k; ++i) {
                        const QRgb p = whole.Pixel(x * k + i, y * k + j);
                        mean[0] += qRed(p);
                        mean[1] += qGreen(p);
                        mean[2] += qBlue(p);
                    }
                const QRgb got = reduced.Image.Pixel(x, y);
                const int d = std::max({std::abs(qRed(got) - mean[0] / (k * k)),
                                        std::abs(qGreen(got) - mean[1] / (k * k)),
                                        std::abs(qBlue(got) - mean[2] / (k * k))});
                sum += d;
                worst = std::max(worst, d);
                ++count;
            }
        EXPECT_LT(sum / count, 1.5);
        // Chroma, stored at half size, is filtered differently at hard edges.
        EXPECT_LE(worst, 32);
    }
}

TEST_F(ReducedRead, BmpIsReadWhole) {
    const QImage scene = Scene(301, 201);
    const TLoadedPicture p = ReadPictureFile(Save("scene.bmp", scene), kLimits, {10});
    EXPECT_EQ(p.Reduction, 1);
    EXPECT_EQ(p.FileSize, QSize(301, 201));
    EXPECT_EQ(p.Image, PictureOf(scene));
}

// Read a strip at a time, of any height, a JPEG gives the pixels it gives
// read whole; what is not a JPEG is refused with the reader's message.
TEST_F(ReducedRead, StripsGiveThePixelsOfTheWholePicture) {
    const QString jpeg = Save("scene.jpg", Scene(1001, 601));
    const TPicture whole = ReadPictureFile(jpeg, kLimits).Image;
    for (const int rows : {1, 7, 16, 250, 601}) {
        SCOPED_TRACE(rows);
        TJpegRowReader reader(jpeg, kLimits);
        ASSERT_EQ(reader.Size(), QSize(1001, 601));
        const TPicture strip(1001, rows);
        for (int first = 0; first < 601; first += rows) {
            const int count = std::min(rows, 601 - first);
            TPicture part = strip.Rows(0, count);
            reader.Read(part);
            ASSERT_EQ(part, whole.Rows(first, count)) << first;
        }
    }
    const QString bmp = Save("scene.bmp", Scene(31, 21));
    try {
        TJpegRowReader reader(bmp, kLimits);
        ADD_FAILURE() << "no error";
    } catch (const TPictureFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read the picture \"" + bmp.toStdString() +
                                             "\": only .jpg and .jpeg files are read a "
                                             "strip at a time");
    }
}

// A picture of many megabytes lives in memory of its own: every row of it
// holds what was decoded, and a strip taken out of it keeps its pixels once
// the picture itself is gone.
TEST_F(ReducedRead, LargePictureKeepsEveryRowAndOutlivesItsHandle) {
    const QString jpeg = Save("large.jpg", Scene(1501, 1503));
    TPicture last;
    {
        const TPicture whole = ReadPictureFile(jpeg, kLimits).Image;
        ASSERT_GE(whole.Stride() * whole.Height(), 8 << 20);
        TJpegRowReader reader(jpeg, kLimits);
        TPicture strip(1501, 167);
        for (int first = 0; first < 1503; first += 167) {
            reader.Read(strip);
            ASSERT_EQ(strip, whole.Rows(first, 167)) << first;
        }
        last = whole.Rows(1503 - 167, 167);
        EXPECT_EQ(last, strip);
    }
    TPicture again(1501, 167);
    TJpegRowReader reader(jpeg, kLimits);
    for (int first = 0; first < 1503; first += 167)
        reader.Read(again);
    EXPECT_EQ(last, again);
}

} // namespace
