#include "foundation/core/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>

#include <cstdio>
#include <cstdlib>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QImage Drawing() {
    QImage image(500, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 500; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SavePicture, BmpIsExactAndRoundTrips) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/drawing.bmp";
    SavePictureFile(Drawing(), path);
    const QByteArray data = ReadAll(path);
    ASSERT_EQ(data.size(), 450054);
    EXPECT_EQ(data.left(2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(data[28]), 24); // bits per pixel
    EXPECT_EQ(static_cast<unsigned char>(data[30]), 0);  // uncompressed
    // The first stored row is the bottom row of the picture.
    const QImage drawing = Drawing();
    const QRgb bottomLeft = drawing.pixel(0, 299);
    EXPECT_EQ(static_cast<unsigned char>(data[54]), qBlue(bottomLeft));
    EXPECT_EQ(static_cast<unsigned char>(data[56]), qRed(bottomLeft));
    const QImage back(path);
    ASSERT_EQ(back.size(), drawing.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), drawing);
}

TEST(SavePicture, NamesEndingInJpgAnyCaseAreJpeg) {
    QTemporaryDir dir;
    for (const char* name : {"a.jpg", "b.JPG", "c.Jpg"}) {
        const QString path = dir.path() + '/' + name;
        SavePictureFile(Drawing(), path);
        const QByteArray data = ReadAll(path);
        ASSERT_GE(data.size(), 4);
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

TEST(SavePicture, AFolderThatDoesNotExistIsReported) {
    QTemporaryDir dir;
    try {
        SavePictureFile(Drawing(), dir.path() + "/missing/x.bmp");
        ADD_FAILURE() << "no error";
    } catch (const TPictureFileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/x.bmp\": No such file or directory"),
                  std::string::npos)
            << e.what();
    }
}

// Whether a child process may mount a file system of its own here (root
// with CAP_SYS_ADMIN, as the test command runs).
bool CanMountPrivately() {
    char folder[] = "/tmp/bandwise-mount-XXXXXX";
    if (!mkdtemp(folder)) return false;
    const pid_t pid = fork();
    if (pid == 0)
        std::_Exit(unshare(CLONE_NEWNS) == 0 &&
                           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                           mount("tmpfs", folder, "tmpfs", 0, "size=64k") == 0
                       ? 0
                       : 1);
    int status = 1;
    waitpid(pid, &status, 0);
    rmdir(folder);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Saves both formats onto a full disk: a tiny memory file system mounted over
// a fresh folder in this process's own mount namespace. Returns 0 when every
// save failed with the system's reason and the file's name, the old files
// stayed and no temporary was left; otherwise prints what went wrong.
int SaveOnAFullDisk() {
    QTemporaryDir dir;
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        return 2;
    int failures = 0;
    auto fail = [&](const std::string& problem) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        ++failures;
    };
    const QStringList names = {"keep.bmp", "keep.jpg"};
    for (const QString& name : names) {
        QFile keep(dir.filePath(name));
        if (!keep.open(QIODevice::WriteOnly) || keep.write("keep me") != 7) return 3;
    }
    // Fill the disk but for a little room, so each write starts and then fails.
    QFile filler(dir.filePath("filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return 4;
    while (filler.write(QByteArray(4096, 'x')) > 0) {
    }
    filler.resize(filler.size() - 20 * 1024);
    filler.close();
    for (const QString& name : names) {
        std::string message;
        try {
            SavePictureFile(Drawing(), dir.filePath(name));
        } catch (const TPictureFileError& e) {
            message = e.what();
        }
        if (message.find(name.toStdString() + "\": No space left on device") == std::string::npos)
            fail("saving " + name.toStdString() + " said: \"" + message + "\"");
        if (ReadAll(dir.filePath(name)) != "keep me") fail(name.toStdString() + " was changed");
    }
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (left != QStringList({"filler", "keep.bmp", "keep.jpg"}))
        fail("files left: " + left.join(' ').toStdString());
    umount(QFile::encodeName(dir.path()).constData());
    return failures ? 1 : 0;
}

TEST(SavePictureDeathTest, AFullDiskIsReportedAndKeepsTheOldFile) {
    if (!CanMountPrivately()) GTEST_SKIP() << "no file system of a test's own can be mounted here";
    // The child runs this test afresh (no threads inherited) up to here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(SaveOnAFullDisk()), ::testing::ExitedWithCode(0), "");
}

} // namespace
