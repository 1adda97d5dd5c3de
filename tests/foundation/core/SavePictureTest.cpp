#include "foundation/core/PictureFile.h"
#include "foundation/widgets/PictureImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QImage DrawingImage() {
    QImage image(500, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 500; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

TPicture Drawing() {
    return PictureOf(DrawingImage());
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
    const QImage drawing = DrawingImage();
    const QRgb bottomLeft = drawing.pixel(0, 299);
    EXPECT_EQ(static_cast<unsigned char>(data[54]), qBlue(bottomLeft));
    EXPECT_EQ(static_cast<unsigned char>(data[56]), qRed(bottomLeft));
    const QImage back(path);
    ASSERT_EQ(back.size(), drawing.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), drawing);
}

TEST(SavePicture, NamesEndingInJpgOrJpegAnyCaseAreJpeg) {
    QTemporaryDir dir;
    for (const char* name : {"a.jpg", "b.JPG", "c.Jpg", "d.jpeg", "e.JPEG", "f.JpEg"}) {
        const QString path = dir.path() + '/' + name;
        SavePictureFile(Drawing(), path);
        const QByteArray data = ReadAll(path);
        ASSERT_GE(data.size(), 4);
        EXPECT_EQ(static_cast<unsigned char>(data[0]), 0xFF) << name;
        EXPECT_EQ(static_cast<unsigned char>(data[1]), 0xD8) << name;
        const QImage back(path, "JPEG");
        EXPECT_EQ(back.size(), QSize(500, 300));
    }
    // Anything else is a bitmap, the names that merely contain ".jpg" too.
    for (const char* name : {"g.png", "h", "i.jpg.bmp", "j.jpegs", "k.jpg~"}) {
        SavePictureFile(Drawing(), dir.path() + '/' + name);
        EXPECT_EQ(ReadAll(dir.path() + '/' + name).left(2), "BM") << name;
    }
}

TEST(SavePicture, JpegIsCloseToTheDrawing) {
    QImage flat(500, 300, QImage::Format_RGB32);
    flat.fill(qRgb(200, 120, 40));
    const QImage back = QImage::fromData(EncodeJpeg(PictureOf(flat), 92), "JPEG");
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

// ---- links, and what a save may replace -----------------------------------

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Saves to `name` in `folder`; the message of the failure, or empty.
std::string SaveIn(const QString& folder, const QString& name) {
    try {
        SavePictureFile(Drawing(), folder + '/' + name);
    } catch (const TPictureFileError& e) {
        return e.what();
    }
    return {};
}

// Only a regular file or a new name is written: a folder, a pipe, a socket
// or a device under the name, or at the end of a link, stays as it is, and
// so does a file the caller keeps (by device and inode, whatever name or
// link reaches it).
TEST(SavePicture, OnlyAFileOrANewNameIsReplaced) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto native = [&](const char* name) { return QFile::encodeName(at(name)); };
    ASSERT_EQ(mkdir(native("folder").constData(), 0700), 0);
    ASSERT_EQ(mkfifo(native("pipe").constData(), 0600), 0);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = native("socket");
    ASSERT_LT(std::size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
    ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A device of the test's own (as /dev/null is), where one may be made.
    const bool device = mknod(native("device").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    ASSERT_EQ(symlink(native("pipe").constData(), native("to-pipe").constData()), 0);
    WriteFile(at("photo.jpg"), "the photo");
    ASSERT_EQ(link(native("photo.jpg").constData(), native("same-photo.jpg").constData()), 0);
    ASSERT_EQ(symlink(native("photo.jpg").constData(), native("to-photo.jpg").constData()), 0);
    const std::optional<TKeptFile> photo =
        KeptFileNamed(at("photo.jpg"), QStringLiteral("the photo being read"));
    ASSERT_TRUE(photo);

    struct Case {
        const char* name;
        mode_t type; // what must stay there
        const char* reason;
    };
    std::vector<Case> cases = {
        {"folder", S_IFDIR, "it is a folder, not a file"},
        {"pipe", S_IFIFO, "it is a pipe, not a file"},
        {"to-pipe", S_IFIFO, "it is a pipe, not a file"},
        {"socket", S_IFSOCK, "it is a socket, not a file"},
        {"photo.jpg", S_IFREG, "it is the photo being read"},
        {"same-photo.jpg", S_IFREG, "it is the photo being read"},
        {"to-photo.jpg", S_IFREG, "it is the photo being read"},
    };
    if (device) cases.push_back({"device", S_IFCHR, "it is a device, not a file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        try {
            SavePictureFile(Drawing(), at(c.name), {*photo});
        } catch (const TPictureFileError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "Cannot save \"" + at(c.name).toStdString() + "\": " + c.reason);
        struct stat st {};
        ASSERT_EQ(stat(native(c.name).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
    }
    EXPECT_EQ(ReadAll(at("photo.jpg")), "the photo");
    QStringList expected{"device",         "folder", "photo.jpg",    "pipe",
                         "same-photo.jpg", "socket", "to-photo.jpg", "to-pipe"};
    if (!device) expected.removeOne("device");
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              expected)
        << "a temporary file was left";
    close(socketFd);

    // A name with nothing in it says so; a file not kept is replaced.
    try {
        SavePictureFile(Drawing(), QString());
        ADD_FAILURE() << "no error";
    } catch (const TPictureFileError& e) {
        EXPECT_STREQ(e.what(), "Cannot save \"\": no file name was given");
    }
    SavePictureFile(Drawing(), at("same-photo.jpg"));
    EXPECT_EQ(ReadAll(at("same-photo.jpg")).left(2), "\xFF\xD8");
}

// A picture given a strip at a time is written as the whole picture is, in
// both formats, whatever the strip's height; a strip that fails ends the
// save and leaves the target as it was.
TEST(SavePicture, StripsMakeTheSameFileAsTheWholePicture) {
    QTemporaryDir dir;
    const QImage drawing = DrawingImage();
    for (const char* name : {"whole.bmp", "whole.jpg"}) {
        SavePictureFile(PictureOf(drawing), dir.filePath(name));
        const QString strips = dir.filePath(QStringLiteral("strips-") + name);
        int next = 0;
        SavePictureRows(
            drawing.size(),
            [&](TPicture& strip, int first) {
                EXPECT_EQ(first, next);
                EXPECT_EQ(strip.Width(), 500);
                next = first + strip.Height();
                for (int y = 0; y < strip.Height(); ++y)
                    std::memcpy(strip.Row(y), drawing.constScanLine(first + y), 500 * 4);
            },
            strips);
        EXPECT_EQ(next, 300);
        EXPECT_EQ(ReadAll(strips), ReadAll(dir.filePath(name))) << name;
    }
    EXPECT_EQ(ReadAll(dir.filePath("whole.bmp")), EncodeBmp24(PictureOf(drawing)));

    // A picture taller than a strip: the rows come in several strips.
    const QImage tall = DrawingImage().scaled(2000, 1200);
    int calls = 0;
    SavePictureRows(
        tall.size(),
        [&](TPicture& strip, int first) {
            ++calls;
            for (int y = 0; y < strip.Height(); ++y)
                std::memcpy(strip.Row(y), tall.constScanLine(first + y), 2000 * 4);
        },
        dir.filePath("tall.bmp"));
    EXPECT_GT(calls, 1);
    EXPECT_EQ(ReadAll(dir.filePath("tall.bmp")), EncodeBmp24(PictureOf(tall)));

    WriteFile(dir.filePath("kept.jpg"), "keep me");
    const auto failing = [&](TPicture& strip, int first) {
        if (first > 0) throw std::runtime_error("the source failed");
        strip.Fill(PixelOf(255, 255, 255));
    };
    EXPECT_THROW(SavePictureRows(tall.size(), failing, dir.filePath("kept.jpg")),
                 std::runtime_error);
    EXPECT_EQ(ReadAll(dir.filePath("kept.jpg")), "keep me");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

// A folder the test makes shared: sticky and writable by everyone, as /tmp.
struct SharedFolder {
    QTemporaryDir dir;
    QString path = dir.path() + "/shared";
    SharedFolder() {
        EXPECT_EQ(mkdir(Native(path).constData(), 0700), 0);
        EXPECT_EQ(chmod(Native(path).constData(), 01777), 0);
    }
};

TEST(SavePicture, TheUsersOwnLinksAreFollowed) {
    // In a private folder and in a shared one alike, the file the link names
    // is replaced and the link stays; the link may name it relatively.
    for (const bool shared : {false, true}) {
        SharedFolder folder;
        if (!shared) {
            ASSERT_EQ(chmod(Native(folder.path).constData(), 0700), 0);
        }
        const QString target = folder.dir.path() + "/target.bmp";
        WriteFile(target, "old");
        const QByteArray to = shared ? "../target.bmp" : Native(target);
        ASSERT_EQ(symlink(to.constData(), Native(folder.path + "/x.bmp").constData()), 0);
        EXPECT_EQ(SaveIn(folder.path, "x.bmp"), "") << shared;
        EXPECT_EQ(ReadAll(target).size(), 450054) << shared;
        EXPECT_TRUE(QFileInfo(folder.path + "/x.bmp").isSymLink()) << shared;
    }
}

TEST(SavePicture, ALinkPlantedByAnotherUserInASharedFolderIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t kOther = 4242, kFolderOwner = 4343;
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        const char* savedAs; // the link itself, or a name inside a linked folder
        bool refused;
    };
    const Case cases[] = {
        {"another user's link", 01777, 0, kOther, "x.bmp", true},
        {"another user's link to a folder", 01777, 0, kOther, "folder/x.jpg", true},
        {"the folder owner's link", 01777, kFolderOwner, kFolderOwner, "x.bmp", false},
        {"not sticky", 0777, 0, kOther, "x.bmp", false},
        {"sticky, not writable by all", 01775, 0, kOther, "x.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedFolder folder;
        const QString outside = folder.dir.path() + "/outside";
        ASSERT_TRUE(QDir().mkpath(outside));
        const QString target = outside + "/x.bmp";
        WriteFile(outside + "/x.bmp", "keep me");
        WriteFile(outside + "/x.jpg", "keep me");
        const bool toFolder = QString(c.savedAs).startsWith("folder/");
        const QString link = folder.path + (toFolder ? "/folder" : "/x.bmp");
        ASSERT_EQ(
            symlink(Native(toFolder ? outside : target).constData(), Native(link).constData()), 0);
        ASSERT_EQ(lchown(Native(link).constData(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(chown(Native(folder.path).constData(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(chmod(Native(folder.path).constData(), c.folderMode), 0);

        const std::string message = SaveIn(folder.path, c.savedAs);
        const QString replaced = outside + '/' + QFileInfo(c.savedAs).fileName();
        if (c.refused) {
            EXPECT_NE(message.find(std::string(c.savedAs) + "\": Permission denied"),
                      std::string::npos)
                << message;
            EXPECT_EQ(ReadAll(replaced), "keep me");
            EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::Hidden),
                      QStringList({"x.bmp", "x.jpg"}))
                << "a temporary file was left";
        } else {
            EXPECT_EQ(message, "");
            EXPECT_NE(ReadAll(replaced), "keep me");
        }
        EXPECT_TRUE(QFileInfo(link).isSymLink());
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
