/*
 * Saves a generated picture into temporary folders and judges the outcome from the bytes on disk.
 * The file cases send Drawing through SavePictureFile and read the result back with ReadAll or
 * QImage, while one case encodes a JPEG in memory only. The failure case changes a limit and a
 * signal handler of the whole process, so both must be put back before its checks run.
 */
#include "app/core/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// The three channels vary differently across the picture, and each call builds equal pixels, so a
// test can call this again to get its reference copy.
QImage Drawing() {
    QImage image(500, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 500; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

// A file that cannot be opened reads as empty, so callers check the size before they index into
// the bytes.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SavePicture, BmpIsExactAndRoundTrips) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/drawing.bmp";
    SavePictureFile(Drawing(), path);
    const QByteArray data = ReadAll(path);
    // 500 pixels of 3 bytes make a 1500-byte row, already a multiple of 4 and so without padding;
    // 300 rows give 450000, plus 54 bytes of headers.
    ASSERT_EQ(data.size(), 450054);
    EXPECT_EQ(data.left(2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(data[28]), 24); // bits per pixel
    EXPECT_EQ(static_cast<unsigned char>(data[30]), 0);  // uncompressed
    // The first stored row is the bottom row of the picture.
    const QImage drawing = Drawing();
    const QRgb bottomLeft = drawing.pixel(0, 299);
    // A 24-bit bitmap stores blue, green, red, so offset 54 is blue and offset 56 is red.
    EXPECT_EQ(static_cast<unsigned char>(data[54]), qBlue(bottomLeft));
    EXPECT_EQ(static_cast<unsigned char>(data[56]), qRed(bottomLeft));
    const QImage back(path);
    ASSERT_EQ(back.size(), drawing.size());
    // QImage equality also compares the pixel format, so the loaded picture is converted first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), drawing);
}

TEST(SavePicture, NamesEndingInJpgAnyCaseAreJpeg) {
    QTemporaryDir dir;
    for (const char* name : {"a.jpg", "b.JPG", "c.Jpg"}) {
        const QString path = dir.path() + '/' + name;
        SavePictureFile(Drawing(), path);
        const QByteArray data = ReadAll(path);
        ASSERT_GE(data.size(), 4);
        // FF D8 is the marker that opens a JPEG stream.
        EXPECT_EQ(static_cast<unsigned char>(data[0]), 0xFF) << name;
        EXPECT_EQ(static_cast<unsigned char>(data[1]), 0xD8) << name;
        const QImage back(path, "JPEG");
        EXPECT_EQ(back.size(), QSize(500, 300));
    }
    // ".jpeg" and anything else is a bitmap.
    for (const char* name : {"d.jpeg", "e.png", "f"}) {
        SavePictureFile(Drawing(), dir.path() + '/' + name);
        EXPECT_EQ(ReadAll(dir.path() + '/' + name).left(2), "BM") << name;
    }
}

TEST(SavePicture, JpegIsCloseToTheDrawing) {
    QImage flat(500, 300, QImage::Format_RGB32);
    flat.fill(qRgb(200, 120, 40));
    const QImage back = QImage::fromData(EncodeJpeg(flat, 92), "JPEG");
    ASSERT_EQ(back.size(), flat.size());
    const QRgb p = back.pixel(250, 150);
    // JPEG is lossy even on a flat colour, hence the margin of 3 per channel.
    EXPECT_NEAR(qRed(p), 200, 3);
    EXPECT_NEAR(qGreen(p), 120, 3);
    EXPECT_NEAR(qBlue(p), 40, 3);
}

TEST(SavePicture, ReplacesAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/old.bmp";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous contents");
    old.close();
    SavePictureFile(Drawing(), path);
    EXPECT_EQ(QFileInfo(path).size(), 450054);
}

TEST(SavePicture, AFailedWriteIsReportedAndKeepsTheOldFile) {
    QTemporaryDir dir;
    EXPECT_THROW(SavePictureFile(Drawing(), dir.path() + "/missing/x.bmp"), std::runtime_error);

    // A disk that fills up in the middle of the write, simulated with a file
    // size limit (which binds root too).
    const QString path = dir.path() + "/keep.bmp";
    QFile keep(path);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep me");
    keep.close();
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error the saver can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit drops, so the old value can be restored; 4096 bytes is far below the
    // 450054 needed.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        SavePictureFile(Drawing(), path);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    // Restored before the checks, since the limit would hit other files this process writes.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_NE(message.find("keep.bmp"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(path), "keep me");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{"keep.bmp"}); // no temporary left
}

} // namespace
