// bandwise-cli photo: the readings of a drawn resistor as text and JSON, the
// annotated picture, and the errors.
#include "cli/Cli.h"
#include "foundation/core/PictureFile.h"
#include "tests/photo/SyntheticResistor.h"
#include "tests/photo/SyntheticSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Outcome of one run: the exit code and the full text the command wrote to each of its two output
// streams.
struct Result {
    int exit;
    std::string out, err;
};

// Runs the command inside the test process with string streams, its input empty. The process's own
// standard output is not touched, so a test that cares where descriptor 1 leads must redirect it
// itself. `args` must include the word "photo".
Result RunPhoto(const QStringList& args) {
    std::stringstream in, out, err;
    const int exit = RunCli(args, in, out, err);
    return {exit, out.str(), err.str()};
}

// googletest builds a new fixture for each test, so every test gets its own folder and may add
// files without disturbing the others. The folder and its contents go when `dir` is destroyed.
class PhotoCommand : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and googletest then skips the test body, so no test
        // runs against paths in a folder that was never made.
        ASSERT_TRUE(dir.isValid());
        // Yellow 4, Violet 7, Red times 100: 47 x 100 = 4700 ohms, with Gold for 5 %. The tests
        // below expect these colors and this value.
        scene.Colors = {bcYellow, bcViolet, bcRed, bcGold};
        scene.AngleDegrees = 15;
        scene.Reversed = true;
        // The messages expected in Errors quote the picture as 640 x 440, so a change of this
        // height must be made there too.
        scene.Height = 440;
        SavePictureFile(PictureOf(RenderResistor(scene)), resistor);
        QImage grey(200, 150, QImage::Format_RGB32);
        grey.fill(qRgb(128, 128, 128));
        SavePictureFile(PictureOf(grey), plain);
        // A beige field with a sensor's noise: bands of a sort, but no
        // resistor.
        TSurface field;
        field.Noise = 12;
        SavePictureFile(PictureOf(RenderSurface(field)), noise);
    }
    // Must stay above the three paths: members are initialized in the order they are declared, and
    // each path calls `dir.filePath`.
    QTemporaryDir dir;
    TSyntheticScene scene;
    const QString resistor = dir.filePath("resistor.jpg");
    const QString plain = dir.filePath("grey.bmp");
    const QString noise = dir.filePath("noise.bmp");
};

TEST_F(PhotoCommand, JsonGivesTheBodyAndTheReadingsBestFirst) {
    const Result r = RunPhoto({"--json", "photo", resistor});
    ASSERT_EQ(r.exit, 0) << r.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(o["file"].toString(), resistor);
    EXPECT_EQ(o["width"].toInt(), scene.Width);
    EXPECT_EQ(o["height"].toInt(), scene.Height);
    // Drawn reversed: the reading starts at the axis' second end.
    const TSceneAxis axis = SceneAxis(scene);
    const QJsonArray from = o["body"]["from"].toArray(), to = o["body"]["to"].toArray();
    ASSERT_EQ(from.size(), 2);
    ASSERT_EQ(to.size(), 2);
    EXPECT_NEAR(from[0].toDouble(), axis.X2, 0.15 * scene.BodyLength);
    EXPECT_NEAR(from[1].toDouble(), axis.Y2, 0.15 * scene.BodyLength);
    EXPECT_NEAR(to[0].toDouble(), axis.X1, 0.15 * scene.BodyLength);
    const QJsonArray readings = o["readings"].toArray();
    // Fatal, because the checks below index the first reading.
    ASSERT_GE(readings.size(), 1);
    EXPECT_LE(readings.size(), 5);
    const QJsonObject best = readings[0].toObject();
    EXPECT_EQ(best["colors"].toArray(), QJsonArray({"Yellow", "Violet", "Red", "Gold"}));
    EXPECT_EQ(best["ohms"].toDouble(), 4700);
    EXPECT_EQ(best["value"].toString(), QStringLiteral("4.7 kΩ"));
    EXPECT_EQ(best["tolerancePercent"].toDouble(), 5);
    // Starting at 1 makes the first pass check the upper bound of a confidence as well as the
    // order. Equal neighbours are allowed. A reading without a confidence yields -1 and fails the
    // check against 0.
    double previous = 1;
    for (const auto& reading : readings) {
        const double confidence = reading.toObject()["confidence"].toDouble(-1);
        EXPECT_GE(confidence, 0);
        EXPECT_LE(confidence, previous);
        previous = confidence;
    }
}

// A gold multiplier divides by ten: the ohms are the value's decimal, as
// the bands command gives them, without the rounding of a product of doubles.
TEST_F(PhotoCommand, JsonOhmsAreTheDecimalOfTheValue) {
    TSyntheticScene small = scene;
    // Gray 8, Red 2, Gold times 0.1: 82 x 0.1 in doubles gives 8.200000000000001, while the
    // decimal is 8.2. The case therefore tells the two ways of computing apart.
    small.Colors = {bcGray, bcRed, bcGold, bcGold};
    const QString file = dir.filePath("small.jpg");
    SavePictureFile(PictureOf(RenderResistor(small)), file);
    const Result r = RunPhoto({"--json", "photo", file});
    ASSERT_EQ(r.exit, 0) << r.err;
    const QJsonObject best = QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
                                 .object()["readings"][0]
                                 .toObject();
    // Fatal, since the ohms below mean something only when these four bands were read.
    ASSERT_EQ(best["colors"].toArray(), QJsonArray({"Gray", "Red", "Gold", "Gold"}));
    EXPECT_EQ(best["ohms"].toDouble(), 8.2);
    // Searches the raw text, because parsing would hide how the number was written. The comma pins
    // its end, so 8.200000000000001 would not match; it also requires compact output with another
    // member after the ohms.
    EXPECT_NE(r.out.find("\"ohms\":8.2,"), std::string::npos) << r.out;
}

TEST_F(PhotoCommand, TextAndAlongALine) {
    const TSceneAxis a = SceneAxis(scene);
    // Runs from the axis' first end to its second, against the reading direction of a resistor
    // drawn reversed. The expected text still starts with Yellow, so the direction of the line
    // must not decide the order of the bands.
    const QString line = QStringLiteral("%1,%2,%3,%4").arg(a.X1).arg(a.Y1).arg(a.X2).arg(a.Y2);
    for (const QStringList& args :
         {QStringList{"photo", resistor}, QStringList{"photo", resistor, "--line", line},
          QStringList{"photo", "--line=" + line, resistor}}) {
        const Result r = RunPhoto(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        const std::string first = r.out.substr(0, r.out.find('\n'));
        // `rfind` with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(first.rfind("Yellow Violet Red Gold", 0), 0u) << first;
        EXPECT_NE(first.find("4.7 kΩ  5 %"), std::string::npos) << first;
    }
}

TEST_F(PhotoCommand, AnnotateDrawsOnACopyOfThePhoto) {
    const QString out = dir.filePath("read.bmp");
    ASSERT_EQ(RunPhoto({"photo", resistor, "--annotate", out}).exit, 0);
    const TPicture drawn =
        ReadPictureFile(out, {30000, 100'000'000, 1 << 30, 100, 16, 1 << 28}).Image;
    const TPicture original =
        ReadPictureFile(resistor, {30000, 100'000'000, 1 << 30, 100, 16, 1 << 28}).Image;
    ASSERT_EQ(drawn.Size(), original.Size());
    // Both sides are decoded from files, the photo from its JPEG, so the loss of JPEG compression
    // is already in both and does not count as a drawn mark.
    EXPECT_NE(drawn, original);
}

// A large photo is read at a reduced size; everything reported, and the
// line given, are in the file's pixels, and the annotated copy is whole.
TEST_F(PhotoCommand, ALargePhotoIsReportedInTheFilesPixels) {
    // Puts the 640 x 440 drawing at x 2300 to 2940 and y 300 to 740, far from the origin. A
    // coordinate left in reduced pixels would then miss by hundreds: at half size, 2300 would come
    // out as 1150.
    const QPointF offset(2300, 300);
    QImage large(3400, 1100, QImage::Format_RGB32);
    large.fill(scene.Background);
    // The temporary painter is destroyed at the end of this statement, which finishes the painting
    // before the image is saved.
    QPainter(&large).drawImage(offset, RenderResistor(scene));
    const QString file = dir.filePath("large.jpg");
    SavePictureFile(PictureOf(large), file);
    const TSceneAxis a = SceneAxis(scene);
    const QPointF start = QPointF(a.X1, a.Y1) + offset, end = QPointF(a.X2, a.Y2) + offset;
    const QString line =
        QStringLiteral("%1,%2,%3,%4").arg(start.x()).arg(start.y()).arg(end.x()).arg(end.y());
    const QString annotated = dir.filePath("large-read.bmp");
    for (const QStringList& args : {QStringList{"--json", "photo", file, "--annotate", annotated},
                                    QStringList{"--json", "photo", file, "--line", line}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = RunPhoto(args);
        ASSERT_EQ(r.exit, 0) << r.err;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
        EXPECT_EQ(o["width"].toInt(), 3400);
        EXPECT_EQ(o["height"].toInt(), 1100);
        const QJsonArray from = o["body"]["from"].toArray(), to = o["body"]["to"].toArray();
        const double near = 0.15 * scene.BodyLength;
        EXPECT_NEAR(from[0].toDouble(), end.x(), near); // drawn reversed
        EXPECT_NEAR(from[1].toDouble(), end.y(), near);
        EXPECT_NEAR(to[0].toDouble(), start.x(), near);
        EXPECT_NEAR(to[1].toDouble(), start.y(), near);
        const QJsonArray bands = o["bands"].toArray();
        EXPECT_EQ(bands.size(), 4);
        for (const auto& band : bands) {
            const QJsonArray at = band.toObject()["at"].toArray();
            const QPointF p(at[0].toDouble(), at[1].toDouble());
            // Each band must lie within half a body length of the middle of the axis, which a
            // point without the offset or the scale would not.
            EXPECT_LT(QLineF(p, (start + end) / 2).length(), scene.BodyLength / 2);
        }
        EXPECT_EQ(o["readings"][0]["colors"].toArray(),
                  QJsonArray({"Yellow", "Violet", "Red", "Gold"}));
    }
    // Drawn a strip at a time on the photo as decoded whole: the marks lie
    // about the body, from one end to the other.
    const TPictureLimits limits{30000, 100'000'000, 1 << 30, 100, 16, 1 << 28};
    const TPicture drawn = ReadPictureFile(annotated, limits).Image;
    const TPicture photo = ReadPictureFile(file, limits).Image;
    ASSERT_EQ(drawn.Size(), large.size());
    // Starts null and grows by union into the bounding box of all pixels that differ between the
    // copy and the photo.
    QRect changed;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x)
            if (drawn.Pixel(x, y) != photo.Pixel(x, y)) changed |= QRect(x, y, 1, 1);
    // Normalized because the second end may lie left of or above the first, and the edge
    // comparisons below need left < right and top < bottom.
    const QRectF body = QRectF(start, end).normalized();
    const double margin = 0.25 * scene.BodyLength;
    EXPECT_TRUE(body.adjusted(-margin, -margin, margin, margin).contains(changed));
    // The margin above limits how far the marks may stray; these four checks demand that they
    // reach within 10 pixels of every side. A strip left undrawn at either end would fail here.
    EXPECT_LT(changed.left(), body.left() + 10);
    EXPECT_GT(changed.right(), body.right() - 10);
    EXPECT_LT(changed.top(), body.top() + 10);
    EXPECT_GT(changed.bottom(), body.bottom() - 10);
}

// Standard output sent to a file for as long as it lives, as "> file" does.
class StdoutToFile {
  public:
    // Flushes first so that text already buffered goes to the old destination. The old descriptor
    // is kept as a duplicate, and `fd` can be closed at once because descriptor 1 now holds the
    // file open.
    explicit StdoutToFile(const QString& path) {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        // Opened without truncation, so whatever an earlier redirection wrote to the same file
        // stays there to be found.
        const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    // The flush must precede the switch back, or text buffered during the redirection would land
    // on the restored output.
    ~StdoutToFile() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

  private:
    // Duplicate of the original standard output, owned by this object until the destructor
    // restores and closes it.
    int saved_ = -1;
};

// The annotated copy goes only to a regular file or a new name, never over
// the photo itself (under any name) or the file the readings go to; nothing
// is replaced and no reading is printed when it cannot be written.
TEST_F(PhotoCommand, AnnotateWritesOnlyToAFileOrANewName) {
    const auto native = [&](const QString& name) { return QFile::encodeName(dir.filePath(name)); };
    // Opening a pipe for writing normally blocks until a reader appears, so the command has to
    // recognize it before opening it, or the test hangs.
    ASSERT_EQ(mkfifo(native("pipe.jpg").constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp"));
    // A hard link: another name for the same file, which comparing paths would not reveal.
    ASSERT_EQ(link(QFile::encodeName(resistor).constData(), native("same.jpg").constData()), 0);
    QFile original(resistor);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray photo = original.readAll();
    const QString readings = dir.filePath("readings.txt");
    struct Case {
        QString target;
        std::string reason;
    };
    // While the redirection lasts, "/dev/stdout" and the readings file are one file reached by two
    // names, so both give the same reason.
    const Case cases[] = {
        {dir.filePath("pipe.jpg"), "it is a pipe, not a file"},
        {dir.filePath("folder.bmp"), "it is a folder, not a file"},
        {resistor, "it is the photo being read"},
        {dir.filePath("same.jpg"), "it is the photo being read"},
        {"/dev/stdout", "it is where the readings are written"},
        {readings, "it is where the readings are written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        Result r;
        {
            // The inner scope ends the redirection before the checks run, so googletest's own
            // failure messages do not go into the readings file, whose size is checked at the end.
            const StdoutToFile redirected(readings);
            r = RunPhoto({"photo", resistor, "--annotate", c.target});
        }
        EXPECT_EQ(r.exit, 1);
        EXPECT_EQ(r.err, "bandwise-cli: Cannot save \"" + c.target.toStdString() +
                             "\": " + c.reason + "\n");
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(QFileInfo(dir.filePath("pipe.jpg")).isFile(), false);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.bmp")).isDir());
    QFile after(resistor);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), photo);
    // All six runs shared this file, so the size of 0 covers every one of them.
    EXPECT_EQ(QFileInfo(readings).size(), 0);
}

TEST_F(PhotoCommand, Errors) {
    struct Case {
        QStringList args;
        int exit;
        std::string err; // the first line
    };
    // Exit code 1 goes with a picture that gives no reading, 2 with a mistake in the arguments. A
    // line given on the grey picture must not force a reading. The numbers 1e308 and -1e308 are
    // finite, but their difference overflows a double to infinity; 2000 is an ordinary number,
    // just far beyond a width of 640.
    const Case cases[] = {
        {{"photo", plain}, 1, "bandwise-cli: no resistor found in " + plain.toStdString()},
        {{"photo", plain, "--line", "10,75,190,75"},
         1,
         "bandwise-cli: no resistor found in " + plain.toStdString()},
        {{"photo", noise}, 1, "bandwise-cli: no resistor found in " + noise.toStdString()},
        {{"photo"}, 2, "bandwise-cli: photo takes one picture file"},
        {{"photo", plain, plain}, 2, "bandwise-cli: photo takes one picture file"},
        {{"photo", resistor, "--line", "1,2,3"},
         2,
         "bandwise-cli: --line takes X1,Y1,X2,Y2 in pixels, not '1,2,3'"},
        {{"photo", resistor, "--line"}, 2, "bandwise-cli: '--line' needs a value"},
        {{"photo", resistor, "--line", "nan,500,1100,500"},
         2,
         "bandwise-cli: --line takes X1,Y1,X2,Y2 in pixels, not 'nan,500,1100,500'"},
        {{"photo", resistor, "--line", "inf,1,2,3"},
         2,
         "bandwise-cli: --line takes X1,Y1,X2,Y2 in pixels, not 'inf,1,2,3'"},
        {{"photo", resistor, "--line", "1e308,1e308,-1e308,-1e308"},
         2,
         "bandwise-cli: --line takes X1,Y1,X2,Y2 on the 640 x 440 picture or near it, not "
         "'1e308,1e308,-1e308,-1e308'"},
        {{"photo", resistor, "--line", "100,200,2000,200"},
         2,
         "bandwise-cli: --line takes X1,Y1,X2,Y2 on the 640 x 440 picture or near it, not "
         "'100,200,2000,200'"},
        {{"photo", resistor, "--annotate", ""},
         2,
         "bandwise-cli: --annotate needs the name of the picture to write"},
    };
    for (const Case& c : cases) {
        const Result r = RunPhoto(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args.join(' ').toStdString();
        // Only the first line is compared, so text after it does not matter. Without a newline,
        // `find` gives npos and the whole text is compared.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
        EXPECT_TRUE(r.out.empty());
    }
    // An unreadable file: the picture reader's message, which names it.
    const QString missing = dir.filePath("missing.jpg");
    const Result r = RunPhoto({"photo", missing});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find(missing.toStdString()), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("bandwise-cli: ", 0), 0u);
    // With --json, the same message as an object on standard output.
    const Result j = RunPhoto({"photo", missing, "--json"});
    EXPECT_EQ(j.exit, 1);
    EXPECT_EQ(j.err, r.err);
    const QJsonObject error = QJsonDocument::fromJson(QByteArray::fromStdString(j.out)).object();
    // The JSON text is the error line without the program's prefix and its final newline, hence
    // the newline added on one side and the prefix skipped on the other.
    EXPECT_EQ(error.value("error").toString().toStdString() + '\n',
              r.err.substr(strlen("bandwise-cli: ")));
    EXPECT_EQ(error.value("code").toInt(), 1);
    // One newline in all: the error object is written on a single line.
    EXPECT_EQ(std::count(j.out.begin(), j.out.end(), '\n'), 1) << j.out;
}

} // namespace
