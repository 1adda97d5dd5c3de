#include "../support/UiTest.h"
#include "PictureFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

const QString kTooSmall = QStringLiteral("This image is too small!");
const QString kNot24 = QStringLiteral("This is not a 24-bit color image\"!");

class PhotoPage : public UiTest {
  protected:
    TForm3& Page() {
        TForm3& f = Form();
        if (!f.Panel3->isVisible()) Click(f.SpeedButton28);
        return f;
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        QDir(home.path()).mkpath(QFileInfo(home.filePath(name)).path());
        return WriteFile(home.filePath(name), bytes);
    }
    void Load(const QString& path) {
        dialogAnswer = path;
        Click(Page().Button7);
    }
    QStringList Readout() {
        TForm3& f = Form();
        return {f.Label28->text(), f.Label29->text(), f.Label30->text(), f.Label58->text()};
    }
    QStringList Results() {
        TForm3& f = Form();
        return {f.Edit12->text(), f.Edit13->text(), f.Edit14->text()};
    }
    QStringList MessageTexts() const {
        QStringList texts;
        for (const ShownMessage& m : messages) {
            EXPECT_EQ(m.caption, "Image error");
            EXPECT_EQ(m.buttons, Platform::MessageButtons::Ok);
            texts << m.text;
        }
        return texts;
    }
};

TEST_F(PhotoPage, ControlsStandWhereTheLayoutPutsThem) {
    TForm3& f = Page();
    const std::pair<QWidget*, QRect> geometry[] = {
        {f.ScrollBox1, {20, 16, 500, 300}}, {f.Image19, {20, 324, 500, 392}},
        {f.Button7, {550, 241, 121, 48}},   {f.RadioGroup3, {575, 321, 89, 172}},
        {f.Edit12, {550, 41, 122, 27}},     {f.Edit13, {550, 103, 122, 27}},
        {f.Edit14, {550, 175, 122, 27}},    {f.Label28, {617, 574, 45, 19}},
        {f.Label29, {617, 599, 45, 19}},    {f.Label30, {617, 624, 45, 19}},
        {f.Label58, {550, 657, 113, 19}},   {f.Image13, {219, 325, 250, 60}},
        {f.Image14, {219, 391, 250, 60}},   {f.Image15, {219, 457, 300, 60}},
    };
    for (const auto& [control, rect] : geometry) {
        EXPECT_EQ(control->geometry(), rect) << control->accessibleName().toStdString();
        EXPECT_EQ(control->parentWidget(), f.Panel3);
    }
    const std::pair<TLabel*, QPoint> labels[] = {{f.Label19, {550, 16}},  {f.Label20, {550, 78}},
                                                 {f.Label24, {550, 150}}, {f.Label23, {550, 544}},
                                                 {f.Label22, {24, 347}},  {f.Label35, {24, 677}},
                                                 {f.Label41, {228, 347}}, {f.Label46, {228, 677}}};
    for (const auto& [label, pos] : labels)
        EXPECT_EQ(label->pos(), pos) << label->text().toStdString();
    EXPECT_EQ(f.Image11->parentWidget(), f.ScrollBox1->viewport());
    EXPECT_FALSE(f.Image10->isVisible());
    EXPECT_EQ(f.Button7->text(), "Load");
    EXPECT_EQ(f.Edit12->accessibleName(), "Value");
    EXPECT_EQ(f.Label28->accessibleName(), "Red:");
    EXPECT_TRUE(f.Edit14->isReadOnly());
    EXPECT_EQ(f.Edit12->palette().color(QPalette::Text), QColor(0x18, 0x44, 0x8B));
    // The picker background: grey field, darker border and the line at x 198.
    EXPECT_EQ(f.Image19->Picture().pixel(100, 100), qRgb(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(f.Image19->Picture().pixel(0, 5), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(f.Image19->Picture().pixel(198, 200), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(f.Image19->Picture().pixel(499, 391), qRgb(0x80, 0x80, 0x80));
    // Tab order: Load, value, tolerance, photo, temperature coefficient, band count.
    EXPECT_EQ(f.Button7->nextInFocusChain(), f.Edit12);
    EXPECT_EQ(f.Edit12->nextInFocusChain(), f.Edit13);
}

TEST_F(PhotoPage, StartsWithTheSamplePhotoAndThreeRows) {
    TForm3& f = Page();
    EXPECT_EQ(f.Image11->Picture().size(), QSize(498, 298));
    EXPECT_EQ(f.Image11->size(), QSize(498, 298));
    EXPECT_EQ(f.Image11->Picture(), f.Image10->Picture());
    EXPECT_EQ(f.ScrollBox1->horizontalScrollBar()->maximum(), 0); // exactly fills the view
    EXPECT_EQ(Readout(), (QStringList{"0", "0", "0", "-"}));
    EXPECT_EQ(Results(), (QStringList{"0 Ω", "20 %", "0 ppm/k"}));
    EXPECT_EQ(f.PixelRed, -1);
    const QStringList captions = {f.Label22->text(), f.Label31->text(), f.Label32->text(),
                                  f.Label33->text(), f.Label34->text(), f.Label35->text()};
    EXPECT_EQ(captions, (QStringList{"First Digit", "Second Digit", "Multiplier", "", "", ""}));
    const std::vector<bool> visible = {f.Image13->isVisible(), f.Image14->isVisible(),
                                       f.Image15->isVisible(), f.Image16->isVisible(),
                                       f.Image17->isVisible(), f.Image18->isVisible()};
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(f.Image13->Picture(), f.colors->Picture());
    EXPECT_EQ(f.RadioGroup3->ItemIndex(), 0);
}

// The sample's first band reads as brown over most of its width.
TEST_F(PhotoPage, SamplePhotoFirstBandReadsBrown) {
    TForm3& f = Page();
    int brown = 0, total = 0;
    for (int x = 145; x <= 181; ++x, ++total) {
        Move(f.Image11, x, 149);
        if (f.Label58->text() == "Brown") ++brown;
    }
    EXPECT_GE(brown * 3, total * 2) << brown << " of " << total;
    Move(f.Image11, 163, 140);
    EXPECT_EQ(f.Label58->text(), "Brown");
}

TEST_F(PhotoPage, SizeAndBitChecks) {
    struct Case {
        int width, height, bits;
        QStringList messages;
    };
    const Case cases[] = {
        {500, 300, 24, {}},          {499, 300, 24, {kTooSmall}}, {500, 299, 24, {kTooSmall}},
        {400, 200, 24, {kTooSmall}}, {640, 480, 8, {kNot24}},     {320, 240, 8, {kTooSmall}},
        {640, 480, 32, {kNot24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2 %3 bits").arg(c.width).arg(c.height).arg(c.bits).toStdString());
        messages.clear();
        Load(Write(QString("p%1x%2x%3.bmp").arg(c.width).arg(c.height).arg(c.bits),
                   QuadrantBmp(c.width, c.height, c.bits)));
        EXPECT_EQ(MessageTexts(), c.messages);
        // A warning only: the picture is shown all the same.
        EXPECT_EQ(Form().Image11->Picture().size(), QSize(c.width, c.height));
        EXPECT_EQ(Form().Image11->BitsPerPixel(), c.bits);
        EXPECT_TRUE(errorReports.isEmpty());
    }
    EXPECT_EQ(kNot24.size(), 34);
}

// A BMP is read once: both pictures share its decoded pixels, and drawing on
// one of them leaves the other as it was.
TEST_F(PhotoPage, BmpIsReadOnceAndSharedByBothPictures) {
    TForm3& f = Page();
    Load(Write("shared.bmp", QuadrantBmp(600, 400, 24)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f.Image10->Picture().constBits(), f.Image11->Picture().constBits());
    f.Image11->Canvas().setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(f.Image11->Picture().pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(f.Image10->Picture().pixel(0, 0), QuadrantColor(0, 0, 600, 400));
}

TEST_F(PhotoPage, JpegLoadsAndScrolls) {
    TForm3& f = Page();
    Load(Write("colour.JPG", JpegFile(QuadrantPicture(800, 600), bw_fixture_rgb)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f.Image11->size(), QSize(800, 600));
    EXPECT_EQ(f.Image11->BitsPerPixel(), 24);
    QCoreApplication::processEvents();
    EXPECT_GT(f.ScrollBox1->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(f.ScrollBox1->verticalScrollBar()->maximum(), 0);

    Load(Write("grey.Jpeg", JpegFile(QuadrantPicture(800, 600), bw_fixture_gray)));
    EXPECT_EQ(MessageTexts(), QStringList{kNot24});
    EXPECT_EQ(f.Image11->BitsPerPixel(), 8);
    EXPECT_EQ(f.Image11->Picture().size(), QSize(800, 600));
    // A rejected picture still gives readings.
    Move(f.Image11, 100, 100);
    EXPECT_EQ(f.Label58->text(), "-");
    EXPECT_EQ(f.PixelRed, f.PixelGreen);
}

// Both type tests run on the whole path; the file is read by its own extension.
TEST_F(PhotoPage, FolderNamedLikeAPictureStillLoadsTheFile) {
    TForm3& f = Page();
    Load(Write("shots.bmp/photo.jpg", JpegFile(QuadrantPicture(600, 400), bw_fixture_rgb)));
    EXPECT_TRUE(errorReports.isEmpty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f.Image11->Picture().size(), QSize(600, 400));
    EXPECT_EQ(f.Image10->Picture().size(), QSize(600, 400));
    Load(Write("old.jpg/photo.Bmp", QuadrantBmp(520, 310, 24)));
    EXPECT_TRUE(errorReports.isEmpty());
    EXPECT_EQ(f.Image11->Picture().size(), QSize(520, 310));
    EXPECT_EQ(f.Image11->Picture().pixel(500, 300), QuadrantColor(500, 300, 520, 310));
}

TEST_F(PhotoPage, CancelAndFailedLoadsKeepThePhoto) {
    TForm3& f = Page();
    const QImage sample = f.Image11->Picture();
    Load(QString());
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f.Image11->Picture(), sample);

    const QString broken = Write("broken.jpg", QuadrantBmp(600, 400, 24));
    Load(broken);
    ASSERT_EQ(errorReports.size(), 1);
    EXPECT_TRUE(errorReports[0].contains(QDir::toNativeSeparators(broken)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f.Image11->Picture(), sample);
    EXPECT_EQ(f.Image10->Picture(), sample);

    // A BMP whose pixel data is cut short is damaged, not shown in part.
    const QByteArray bmp = QuadrantBmp(600, 400, 24);
    const QString cut = Write("cut.bmp", bmp.left(bmp.size() / 2));
    Load(cut);
    ASSERT_EQ(errorReports.size(), 2);
    EXPECT_TRUE(errorReports[1].contains(QDir::toNativeSeparators(cut)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f.Image11->Picture(), sample);
    EXPECT_EQ(f.Image10->Picture(), sample);

    // A path naming neither type loads nothing; the checks run on what is shown.
    Load(Write("photo.png", QuadrantBmp(600, 400, 24)));
    EXPECT_EQ(MessageTexts(), QStringList{kTooSmall});
    EXPECT_EQ(f.Image11->Picture(), sample);
}

TEST_F(PhotoPage, ReadoutFollowsTheMouse) {
    TForm3& f = Page();
    Load(Write("q.bmp", QuadrantBmp(600, 400, 24)));
    Move(f.Image11, 10, 10);
    EXPECT_EQ(Readout(), (QStringList{"220", "30", "30", "Red"}));
    EXPECT_EQ(f.PixelColor, 0x1E1EDCu);
    QTest::mousePress(f.Image11, Qt::RightButton, Qt::NoModifier, QPoint(450, 50));
    EXPECT_EQ(Readout(), (QStringList{"0", "200", "0", "Green"}));
    QTest::mouseRelease(f.Image11, Qt::RightButton, Qt::NoModifier, QPoint(450, 50));
    // Past the picture's edge the read gives all bits set.
    f.Image11MouseMove(-1, 10);
    EXPECT_EQ(Readout(), (QStringList{"255", "255", "255", "White"}));
    EXPECT_EQ(f.PixelColor, 0xFFFFFFFFu);
}

// A strip of the twelve swatches' flat colours, 25 pixels each.
QImage SwatchStrip() {
    const QRgb swatches[12] = {0x242424, 0x8A2020, 0xF02323, 0xEDBE0E, 0xF0EF0E, 0x0E8A0E,
                               0x2020F2, 0x8F13F5, 0x888888, 0xF3F3F3, 0xD4AF37, 0xC0C0C0};
    QImage strip(300, 70, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 70; ++y)
            strip.setPixel(x, y, swatches[x / 25] | 0xFF000000u);
    return strip;
}

TEST_F(PhotoPage, SwatchRowsReadTheirWholeStrip) {
    TForm3& f = Page();
    f.colors->SetPicture(SwatchStrip());
    f.SetupPhotoPickers();
    const char* names[] = {"Black", "Brown", "Red",    "Orange", "Yellow",
                           "Green", "Blue",  "Violet", "Gray",   "White"};
    for (int i = 0; i < 10; ++i) {
        Move(f.Image13, i * 25 + 12, 30);
        EXPECT_EQ(f.Label58->text(), names[i]) << i;
    }
    Move(f.Image13, 5, 5);
    EXPECT_EQ(Readout(), (QStringList{"36", "36", "36", "Black"}));
    // The 250-wide row still holds gold and silver beyond its edge, then nothing.
    f.Image13MouseMove(280, 10);
    EXPECT_EQ(f.Label58->text(), "-");
    f.Image14MouseMove(300, 10);
    EXPECT_EQ(Readout(), (QStringList{"255", "255", "255", "White"}));
    EXPECT_TRUE(f.Label41->isHidden()); // moving picks nothing
    EXPECT_FALSE(f.PhotoBandChosen[1]);
}

TEST_F(PhotoPage, PickingBandsDecodesTheSet) {
    TForm3& f = Page();
    Press(f.Image13, 30, 10); // Brown
    Press(f.Image14, 3, 10);  // Black
    EXPECT_TRUE(f.Label41->isVisible());
    EXPECT_TRUE(f.Label42->isVisible());
    EXPECT_EQ(f.Label41->x(), 2 * 25 + 203);
    EXPECT_EQ(f.Label41->y(), 347);
    EXPECT_EQ(f.Label41->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(f.Label42->palette().color(QPalette::WindowText), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(Results(), (QStringList{"0 Ω", "20 %", "0 ppm/k"}));
    Press(f.Image15, 60, 10, Qt::RightButton); // Red, any button picks
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "20 %", "0 ppm/k"}));
    Press(f.Image15, 290, 10); // Silver: 10 * 0.01
    EXPECT_EQ(f.Label43->x(), 12 * 25 + 203);
    EXPECT_EQ(Results(), (QStringList{"0.1 Ω", "20 %", "0 ppm/k"}));

    Click(f.RadioGroup3->Item(1)); // 4 bands: all picks go
    EXPECT_TRUE(f.Label41->isHidden());
    EXPECT_EQ(f.Label33->text(), "Tolerance");
    EXPECT_EQ(f.Image16->width(), 300);
    Press(f.Image13, 30, 10);
    Press(f.Image14, 3, 10);
    Press(f.Image15, 60, 10);
    Press(f.Image16, 280, 10);
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "10 %", "0 ppm/k"}));
}

TEST_F(PhotoPage, BandCountChangeResetsAndReselectingDoesNothing) {
    TForm3& f = Page();
    Click(f.RadioGroup3->Item(3));
    EXPECT_EQ(f.Label35->text(), "Temperature Coefficient");
    const int widths[] = {250, 250, 250, 300, 300, 250};
    TImage* rows[] = {f.Image13, f.Image14, f.Image15, f.Image16, f.Image17, f.Image18};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(rows[i]->isVisible()) << i;
        EXPECT_EQ(rows[i]->width(), widths[i]) << i;
        Press(rows[i], 30, 10); // Brown everywhere
    }
    EXPECT_EQ(Results(), (QStringList{"1.11 kΩ", "1 %", "100 ppm/k"}));
    Click(f.RadioGroup3->Item(3)); // already selected
    EXPECT_EQ(Results(), (QStringList{"1.11 kΩ", "1 %", "100 ppm/k"}));
    EXPECT_TRUE(f.Label46->isVisible());

    Click(f.RadioGroup3->Item(1));
    EXPECT_EQ(f.PhotoBandCount, 4);
    EXPECT_TRUE(f.Image17->isHidden());
    EXPECT_TRUE(f.Image18->isHidden());
    EXPECT_EQ(f.Label34->text(), "");
    EXPECT_EQ(f.Label35->text(), "");
    for (TLabel* marker : {f.Label41, f.Label42, f.Label43, f.Label44, f.Label45, f.Label46})
        EXPECT_TRUE(marker->isHidden());
    EXPECT_EQ(Results(), (QStringList{"0 Ω", "20 %", "0 ppm/k"}));
    EXPECT_EQ(f.PhotoChosenCount, 0);
}

TEST_F(PhotoPage, LoadingKeepsPicksAndReadouts) {
    TForm3& f = Page();
    Press(f.Image13, 30, 10);
    Press(f.Image14, 3, 10);
    Press(f.Image15, 60, 10);
    Move(f.Image11, 163, 149);
    const QStringList readout = Readout(), results = Results();
    Load(Write("next.bmp", QuadrantBmp(500, 300, 24)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Readout(), readout);
    EXPECT_EQ(Results(), results);
    EXPECT_TRUE(f.Label43->isVisible());
}

// The page keeps its own band state: the Color Code page's is not touched.
TEST_F(PhotoPage, BandEntryIsIndependentOfTheColorCodePage) {
    TForm3& f = Page();
    f.BandColor[1] = bcRed; // as if the Color Code page had a pick
    f.BandChosen[1] = true;
    const TBandResult colorCodeResult = f.ColorCodeResult;
    Press(f.Image13, 30, 10);
    Press(f.Image14, 3, 10);
    Press(f.Image15, 60, 10);
    EXPECT_EQ(f.BandColor[1], bcRed);
    EXPECT_EQ(f.BandColor[2], bcNone);
    EXPECT_EQ(f.ChosenCount, 0);
    EXPECT_EQ(f.ColorCodeResult.Value, colorCodeResult.Value);
    EXPECT_EQ(f.PhotoBandColor[1], bcBrown);
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "20 %", "0 ppm/k"}));

    // The other way round: a complete set and a band-count change on the
    // Color Code page leave this page's picks and result alone.
    Click(f.SpeedButton27);
    Press(f.Image1, 110, 10); // Yellow
    Press(f.Image2, 185, 10); // Violet
    Press(f.Image3, 60, 10);  // Red
    ASSERT_EQ(f.Edit1->text(), "4.7 kΩ");
    f.RadioGroup1->SetItemIndex(3);
    EXPECT_EQ(f.PhotoChosenCount, 3);
    EXPECT_EQ(f.PhotoBandCount, 3);
    EXPECT_EQ(f.PhotoBandColor[1], bcBrown);
    EXPECT_TRUE(f.Label41->isVisibleTo(f.Panel3));
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "20 %", "0 ppm/k"}));
}

} // namespace
