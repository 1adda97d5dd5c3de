// Saving the drawn resistor.
#include "ColorCodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdlib>

namespace {

using namespace colorcode;
using ColorCodeSave = UiTest;

TEST_F(ColorCodeSave, AnIncompleteSetBeepsWithoutADialog) {
    TForm3& f = Form();
    // A dialog opened by mistake would be answered with this path, and the file it left behind
    // would fail the check at the end.
    dialogAnswer = home.path() + "/never.bmp";
    Click(PageUi(f).Button2);
    Pick(f, 1, Y);
    Pick(f, 2, V);
    Click(PageUi(f).Button2);
    // One beep for no picks at all, one for two of the three bands.
    EXPECT_EQ(beeps, 2);
    PickAll(f, {Y, V, R});
    ChooseBandCount(f, 4); // the new set is incomplete again
    Click(PageUi(f).Button2);
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_FALSE(QFile::exists(dialogAnswer));
    EXPECT_TRUE(errorReports.isEmpty());
}

TEST_F(ColorCodeSave, BitmapRoundTripsTheDrawingAndJpegIsClose) {
    TForm3& f = Form();
    ChooseBandCount(f, 6);
    PickAll(f, {Y, V, G, K, N, N});
    const QImage drawing = PageUi(f).Image4->Picture();

    dialogAnswer = home.path() + "/resistor.bmp";
    Click(PageUi(f).Button2);
    ASSERT_EQ(dialogsShown, 1);
    // 500 x 300 pixels at 3 bytes make 450000, plus 54 bytes of BMP headers (14 + 40); a row of
    // 1500 bytes is a multiple of 4 and needs no padding.
    EXPECT_EQ(QFileInfo(dialogAnswer).size(), 450054);
    EXPECT_EQ(QImage(dialogAnswer).convertToFormat(QImage::Format_RGB32), drawing);

    dialogAnswer = home.path() + "/resistor.JPG";
    Click(PageUi(f).Button2);
    QImageReader reader(dialogAnswer);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage jpeg = reader.read().convertToFormat(QImage::Format_RGB32);
    // A wrong size has to stop the test here, since the loop reads pixels by fixed coordinates.
    ASSERT_EQ(jpeg.size(), QSize(500, 300));
    long long error = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 500; ++x) {
            const QRgb a = jpeg.pixel(x, y), b = drawing.pixel(x, y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    // JPEG is lossy, so the mean difference per channel is bounded instead: below 2 of 255 levels
    // over 450000 samples, a summed error under 900000.
    EXPECT_LT(double(error) / (500 * 300 * 3), 2.0);
    EXPECT_TRUE(errorReports.isEmpty());
    EXPECT_EQ(PageUi(f).Image4->Picture(), drawing);
}

TEST_F(ColorCodeSave, CancelWritesNothing) {
    TForm3& f = Form();
    PickAll(f, {N, K, R});
    // An empty answer stands for a cancelled dialog.
    dialogAnswer.clear();
    Click(PageUi(f).Button2);
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(errorReports.isEmpty());
}

TEST_F(ColorCodeSave, AnUnwritableTargetIsReportedAndThePageStays) {
    TForm3& f = Form();
    PickAll(f, {N, K, R});
    const QImage drawing = PageUi(f).Image4->Picture();
    const auto results = Results(f);
    // The folder does not exist, so the write must fail; saving may not create it either.
    dialogAnswer = home.path() + "/missing/resistor.bmp";
    Click(PageUi(f).Button2);
    ASSERT_EQ(errorReports.size(), 1);
    EXPECT_TRUE(errorReports[0].contains("resistor.bmp")) << errorReports[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/missing"));
    EXPECT_EQ(PageUi(f).Image4->Picture(), drawing);
    EXPECT_EQ(Results(f), results);
    EXPECT_EQ(Picks(f).ChosenCount, 3);
}

} // namespace
