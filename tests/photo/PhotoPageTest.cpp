/*
 * Drives the photo page through its widgets in a test window and checks what it shows and stores.
 * Photos are written as files into the test's home folder and handed over through a preset dialog
 * answer; mouse moves, presses and drags then go to the photo or to the swatch rows. Pixel
 * readings come back through four labels, band picks through the markers, three result fields and
 * the page's TBandState, and warnings through the messages gathered by the fixture. The page has
 * to be shown before the accessors below are used.
 */
#include "photo/PhotoPage.h"
#include "../support/UiTest.h"
#include "PictureFixtures.h"
#include "SyntheticSurface.h"
#include "bands/ColorCodePage.h"
#include "foundation/core/PictureFile.h"
#include "foundation/widgets/PictureImage.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

TPhotoPage& Page(TForm3& f) {
    return Panel3(f);
}
auto& PageUi(TForm3& f) {
    return Ui(Page(f));
}
auto& PageState(TForm3& f) {
    return State(Page(f));
}
TBandEntryControls& Entry(TForm3& f) {
    return Ui(Bands(Page(f)));
}
TBandState& Picks(TForm3& f) {
    return State(Bands(Page(f)));
}
// Returned by value, but the copy holds the same widget pointers. Bands count from 1 here, as in
// Captions, Markers and BandColor, so the first row is [1] and the last is [6].
TPerBand<TImage*> Rows(TForm3& f) {
    return Entry(f).Rows;
}
TPerBand<TLabel*> Captions(TForm3& f) {
    return Entry(f).Captions;
}
TPerBand<TLabel*> Markers(TForm3& f) {
    return Entry(f).Markers;
}
// The band state of the other page, on Panel1, which must stay apart from the one Picks gives.
TBandState& ColorCodePicks(TForm3& f) {
    return State(Bands(*Ui(f).Panel1));
}
TPerBand<TImage*> ColorCodeRows(TForm3& f) {
    return Ui(Bands(*Ui(f).Panel1)).Rows;
}

const QString kTooSmall = QStringLiteral("This image is too small!");
const QString kNot24 = QStringLiteral("This is not a 24-bit color image\"!");

class PhotoPage : public UiTest {
  protected:
    // Panel3 may still be null before the first click, so that is tested before its visibility.
    // When the page is already up nothing is clicked, which lets Load call this at any time.
    TForm3& ShowPage() {
        TForm3& f = Form();
        if (!Ui(f).Panel3 || !Ui(f).Panel3->isVisible()) Click(Ui(f).SpeedButton28);
        return f;
    }
    // The folder part is created first, so a name may carry one, as "shots.bmp/photo.jpg" does.
    QString Write(const QString& name, const QByteArray& bytes) {
        QDir(home.path()).mkpath(QFileInfo(home.filePath(name)).path());
        return WriteFile(home.filePath(name), bytes);
    }
    // The answer has to be set before the click, because the click opens the dialog that takes it.
    // An empty path stands for a cancelled dialog.
    void Load(const QString& path) {
        dialogAnswer = path;
        Click(PageUi(ShowPage()).Button7);
    }
    // Red, green, blue and the colour's name, in that order, as the labels show them.
    QStringList Readout() {
        TForm3& f = Form();
        return {PageUi(f).Label28->text(), PageUi(f).Label29->text(), PageUi(f).Label30->text(),
                PageUi(f).Label58->text()};
    }
    QStringList Results() {
        TForm3& f = Form();
        return {Entry(f).ValueField->text(), Entry(f).ToleranceField->text(),
                Entry(f).TempCoefficientField->text()};
    }
    // Checks caption and buttons of each message on the way. The list is not emptied here, so
    // texts add up until a test clears messages.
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
    TForm3& f = ShowPage();
    const std::pair<QWidget*, QRect> geometry[] = {
        {PageUi(f).ScrollBox1, {20, 16, 500, 300}},
        {Entry(f).Background, {20, 324, 500, 392}},
        {PageUi(f).Button7, {550, 241, 121, 48}},
        {Entry(f).BandCountGroup, {575, 321, 89, 172}},
        {Entry(f).ValueField, {550, 41, 122, 27}},
        {Entry(f).ToleranceField, {550, 103, 122, 27}},
        {Entry(f).TempCoefficientField, {550, 175, 122, 27}},
        {PageUi(f).Label28, {617, 574, 45, 19}},
        {PageUi(f).Label29, {617, 599, 45, 19}},
        {PageUi(f).Label30, {617, 624, 45, 19}},
        {PageUi(f).Label58, {550, 657, 113, 19}},
        {Rows(f)[1], {219, 325, 250, 60}},
        {Rows(f)[2], {219, 391, 250, 60}},
        {Rows(f)[3], {219, 457, 300, 60}},
    };
    // Geometry is relative to the parent, so the rectangles mean the same place only while each
    // control sits directly on Panel3.
    for (const auto& [control, rect] : geometry) {
        EXPECT_EQ(control->geometry(), rect) << control->accessibleName().toStdString();
        EXPECT_EQ(control->parentWidget(), Ui(f).Panel3);
    }
    const std::pair<TLabel*, QPoint> labels[] = {{Entry(f).FieldCaptions[0], {550, 16}},
                                                 {Entry(f).FieldCaptions[1], {550, 78}},
                                                 {Entry(f).FieldCaptions[2], {550, 150}},
                                                 {PageUi(f).Label23, {550, 544}},
                                                 {Captions(f)[1], {24, 347}},
                                                 {Captions(f)[6], {24, 677}},
                                                 {Markers(f)[1], {228, 347}},
                                                 {Markers(f)[6], {228, 677}}};
    // Only the position is compared; a label's size is left open.
    for (const auto& [label, pos] : labels)
        EXPECT_EQ(label->pos(), pos) << label->text().toStdString();
    // Being a child of the viewport, not of the scroll box itself, is what lets the photo move
    // with the scroll bars.
    EXPECT_EQ(PageUi(f).Image11->parentWidget(), PageUi(f).ScrollBox1->viewport());
    EXPECT_FALSE(PageUi(f).Image10->isVisible());
    EXPECT_EQ(PageUi(f).Button7->text(), "Load");
    EXPECT_EQ(Entry(f).ValueField->accessibleName(), "Value");
    EXPECT_EQ(PageUi(f).Label28->accessibleName(), "Red:");
    EXPECT_TRUE(Entry(f).TempCoefficientField->isReadOnly());
    EXPECT_TRUE(Entry(f).ValueField->isReadOnly()); // its bands come from the photo
    EXPECT_EQ(Entry(f).ValueField->palette().color(QPalette::Text), QColor(0x18, 0x44, 0x8B));
    // The picker background: grey field, darker border and the line at x 198.
    EXPECT_EQ(Entry(f).Background->Picture().pixel(100, 100), qRgb(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(Entry(f).Background->Picture().pixel(0, 5), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(Entry(f).Background->Picture().pixel(198, 200), qRgb(0x80, 0x80, 0x80));
    // The last pixel of the 500 by 392 background, so the border must reach the far corner too.
    EXPECT_EQ(Entry(f).Background->Picture().pixel(499, 391), qRgb(0x80, 0x80, 0x80));
    // Tab order: Load, value, tolerance, photo, temperature coefficient, band count.
    EXPECT_EQ(PageUi(f).Button7->nextInFocusChain(), Entry(f).ValueField);
    EXPECT_EQ(Entry(f).ValueField->nextInFocusChain(), Entry(f).ToleranceField);
}

TEST_F(PhotoPage, StartsWithTheSamplePhotoAndThreeRows) {
    TForm3& f = ShowPage();
    // The sample is 2 pixels smaller each way than the 500 by 300 scroll box. That is also below
    // the least size a load accepts without a warning, which the failed-load test relies on.
    EXPECT_EQ(PageUi(f).Image11->Picture().size(), QSize(498, 298));
    EXPECT_EQ(PageUi(f).Image11->size(), QSize(498, 298));
    EXPECT_EQ(PageUi(f).Image11->Picture(), PageUi(f).Image10->Picture());
    EXPECT_EQ(PageUi(f).ScrollBox1->horizontalScrollBar()->maximum(), 0); // exactly fills the view
    EXPECT_EQ(Readout(), (QStringList{"0", "0", "0", "-"}));
    EXPECT_EQ(Results(), (QStringList{"0 Ω", "20 %", "0 ppm/k"}));
    // -1 is no channel value, so the state tells "nothing read yet" from a black pixel, which the
    // 0 in the label cannot.
    EXPECT_EQ(PageState(f).PixelRed, -1);
    const QStringList captions = {Captions(f)[1]->text(), Captions(f)[2]->text(),
                                  Captions(f)[3]->text(), Captions(f)[4]->text(),
                                  Captions(f)[5]->text(), Captions(f)[6]->text()};
    EXPECT_EQ(captions, (QStringList{"First Digit", "Second Digit", "Multiplier", "", "", ""}));
    const std::vector<bool> visible = {Rows(f)[1]->isVisible(), Rows(f)[2]->isVisible(),
                                       Rows(f)[3]->isVisible(), Rows(f)[4]->isVisible(),
                                       Rows(f)[5]->isVisible(), Rows(f)[6]->isVisible()};
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(Rows(f)[1]->Picture(), Ui(f).colors->Picture());
    // Item i stands for i + 3 bands: 0 is three bands, 1 is four and 3 is six.
    EXPECT_EQ(Entry(f).BandCountGroup->ItemIndex(), 0);
}

// The sample's first band reads as brown over most of its width.
TEST_F(PhotoPage, SamplePhotoFirstBandReadsBrown) {
    TForm3& f = ShowPage();
    int brown = 0, total = 0;
    // The 37 columns from 145 to 181 need at least 25 brown ones: 25 * 3 = 75 reaches 37 * 2 = 74,
    // while 24 * 3 = 72 does not. Multiplying keeps the two-thirds test in whole numbers.
    for (int x = 145; x <= 181; ++x, ++total) {
        Move(PageUi(f).Image11, x, 149);
        if (PageUi(f).Label58->text() == "Brown") ++brown;
    }
    EXPECT_GE(brown * 3, total * 2) << brown << " of " << total;
    Move(PageUi(f).Image11, 163, 140);
    EXPECT_EQ(PageUi(f).Label58->text(), "Brown");
}

TEST_F(PhotoPage, SizeAndBitChecks) {
    struct Case {
        int width, height, bits;
        QStringList messages;
    };
    // 500 by 300 is the least size that passes, and one pixel less either way warns. Size is
    // judged first and gives the only message: 320 by 240 at 8 bits says too small and nothing of
    // its depth. The depth must be exactly 24, so 32 bits warns as well.
    const Case cases[] = {
        {500, 300, 24, {}},          {499, 300, 24, {kTooSmall}}, {500, 299, 24, {kTooSmall}},
        {400, 200, 24, {kTooSmall}}, {640, 480, 8, {kNot24}},     {320, 240, 8, {kTooSmall}},
        {640, 480, 32, {kNot24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2 %3 bits").arg(c.width).arg(c.height).arg(c.bits).toStdString());
        // Messages pile up in the fixture, so each case starts from an empty list.
        messages.clear();
        Load(Write(QString("p%1x%2x%3.bmp").arg(c.width).arg(c.height).arg(c.bits),
                   QuadrantBmp(c.width, c.height, c.bits)));
        EXPECT_EQ(MessageTexts(), c.messages);
        // A warning only: the picture is shown all the same.
        EXPECT_EQ(PageUi(Form()).Image11->Picture().size(), QSize(c.width, c.height));
        EXPECT_EQ(PageUi(Form()).Image11->BitsPerPixel(), c.bits);
        EXPECT_TRUE(errorReports.isEmpty());
    }
    EXPECT_EQ(kNot24.size(), 34);
}

// A BMP is read once: both pictures share its decoded pixels, and drawing on
// one of them leaves the other as it was.
TEST_F(PhotoPage, BmpIsReadOnceAndSharedByBothPictures) {
    TForm3& f = Form();
    Load(Write("shared.bmp", QuadrantBmp(600, 400, 24)));
    EXPECT_TRUE(messages.empty());
    // Equal addresses, not just equal pixels, prove the sharing. constBits is needed for this,
    // since bits would make QImage detach and copy.
    EXPECT_EQ(PageUi(f).Image10->Picture().constBits(), PageUi(f).Image11->Picture().constBits());
    // Writing to shared pixels makes this image take its own copy first; without that the change
    // would show up in Image10 too.
    PageUi(f).Image11->Canvas().setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(PageUi(f).Image11->Picture().pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(PageUi(f).Image10->Picture().pixel(0, 0), QuadrantColor(0, 0, 600, 400));
}

TEST_F(PhotoPage, JpegLoadsAndScrolls) {
    TForm3& f = ShowPage();
    // The upper-case ending, like "Jpeg" below, checks that the type is recognised whatever the
    // case of its letters.
    Load(Write("colour.JPG", JpegFile(QuadrantPicture(800, 600), bw_fixture_rgb)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PageUi(f).Image11->size(), QSize(800, 600));
    EXPECT_EQ(PageUi(f).Image11->BitsPerPixel(), 24);
    // Lets pending layout events run, so that the scroll bar ranges belong to the new 800 by 600
    // picture.
    QCoreApplication::processEvents();
    EXPECT_GT(PageUi(f).ScrollBox1->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(PageUi(f).ScrollBox1->verticalScrollBar()->maximum(), 0);

    Load(Write("grey.Jpeg", JpegFile(QuadrantPicture(800, 600), bw_fixture_gray)));
    EXPECT_EQ(MessageTexts(), QStringList{kNot24});
    EXPECT_EQ(PageUi(f).Image11->BitsPerPixel(), 8);
    EXPECT_EQ(PageUi(f).Image11->Picture().size(), QSize(800, 600));
    // A rejected picture still gives readings.
    Move(PageUi(f).Image11, 100, 100);
    EXPECT_EQ(PageUi(f).Label58->text(), "-");
    // A grey pixel has equal channels, so the red of this quadrant is gone and no colour name
    // fits.
    EXPECT_EQ(PageState(f).PixelRed, PageState(f).PixelGreen);
}

// Both type tests run on the whole path; the file is read by its own extension.
TEST_F(PhotoPage, FolderNamedLikeAPictureStillLoadsTheFile) {
    TForm3& f = ShowPage();
    Load(Write("shots.bmp/photo.jpg", JpegFile(QuadrantPicture(600, 400), bw_fixture_rgb)));
    EXPECT_TRUE(errorReports.isEmpty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PageUi(f).Image11->Picture().size(), QSize(600, 400));
    EXPECT_EQ(PageUi(f).Image10->Picture().size(), QSize(600, 400));
    // The same the other way round: a folder ending in .jpg must not send the BMP to the JPEG
    // reader.
    Load(Write("old.jpg/photo.Bmp", QuadrantBmp(520, 310, 24)));
    EXPECT_TRUE(errorReports.isEmpty());
    EXPECT_EQ(PageUi(f).Image11->Picture().size(), QSize(520, 310));
    // A point near the far corner shows that the pixels were decoded as well, not just the size
    // taken over.
    EXPECT_EQ(PageUi(f).Image11->Picture().pixel(500, 300), QuadrantColor(500, 300, 520, 310));
}

TEST_F(PhotoPage, CancelAndFailedLoadsKeepThePhoto) {
    TForm3& f = ShowPage();
    const QImage sample = PageUi(f).Image11->Picture();
    Load(QString());
    EXPECT_EQ(dialogsShown, 1);
    // The sample still shown is 498 by 298 and would be called too small, so an empty list proves
    // that cancelling skips the checks. The same holds after the two failed loads below.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PageUi(f).Image11->Picture(), sample);

    // Valid BMP bytes under a JPEG name: the reader is chosen by the name, so decoding fails.
    const QString broken = Write("broken.jpg", QuadrantBmp(600, 400, 24));
    Load(broken);
    ASSERT_EQ(errorReports.size(), 1);
    EXPECT_TRUE(errorReports[0].contains(QDir::toNativeSeparators(broken)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PageUi(f).Image11->Picture(), sample);
    EXPECT_EQ(PageUi(f).Image10->Picture(), sample);

    // A BMP whose pixel data is cut short is damaged, not shown in part.
    const QByteArray bmp = QuadrantBmp(600, 400, 24);
    // The front half keeps the header, which still promises 600 by 400, so the damage shows only
    // once the pixels run out.
    const QString cut = Write("cut.bmp", bmp.left(bmp.size() / 2));
    Load(cut);
    ASSERT_EQ(errorReports.size(), 2);
    EXPECT_TRUE(errorReports[1].contains(QDir::toNativeSeparators(cut)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PageUi(f).Image11->Picture(), sample);
    EXPECT_EQ(PageUi(f).Image10->Picture(), sample);

    // A path naming neither type loads nothing; the checks run on what is shown.
    Load(Write("photo.png", QuadrantBmp(600, 400, 24)));
    // The message is about the 498 by 298 sample, as the 600 by 400 file was never read. Unlike a
    // cancel or a failed load, an unknown type does reach the checks.
    EXPECT_EQ(MessageTexts(), QStringList{kTooSmall});
    EXPECT_EQ(PageUi(f).Image11->Picture(), sample);
}

TEST_F(PhotoPage, ReadoutFollowsTheMouse) {
    TForm3& f = ShowPage();
    Load(Write("q.bmp", QuadrantBmp(600, 400, 24)));
    Move(PageUi(f).Image11, 10, 10);
    EXPECT_EQ(Readout(), (QStringList{"220", "30", "30", "Red"}));
    // Red sits in the lowest byte and blue in the third: 0xDC is 220, and both 0x1E are 30.
    EXPECT_EQ(PageState(f).PixelColor, 0x1E1EDCu);
    QTest::mousePress(PageUi(f).Image11, Qt::RightButton, Qt::NoModifier, QPoint(450, 50));
    EXPECT_EQ(Readout(), (QStringList{"0", "200", "0", "Green"}));
    QTest::mouseRelease(PageUi(f).Image11, Qt::RightButton, Qt::NoModifier, QPoint(450, 50));
    // Past the picture's edge the read gives all bits set.
    MoveHeld(PageUi(f).Image11, -1, 10);
    EXPECT_EQ(Readout(), (QStringList{"255", "255", "255", "White"}));
    // A real white pixel would be 0x00FFFFFF. The labels look the same for both; only the stored
    // value tells them apart.
    EXPECT_EQ(PageState(f).PixelColor, 0xFFFFFFFFu);
}

// A strip of the twelve swatches' flat colours, 25 pixels each.
QImage SwatchStrip() {
    // Black to white stand in the order of their digits 0 to 9, then gold and silver. At 25 pixels
    // each, x / 25 gives the swatch: 30 is brown (1), 60 red (2) and 290 silver (11).
    const QRgb swatches[12] = {0x242424, 0x8A2020, 0xF02323, 0xEDBE0E, 0xF0EF0E, 0x0E8A0E,
                               0x2020F2, 0x8F13F5, 0x888888, 0xF3F3F3, 0xD4AF37, 0xC0C0C0};
    QImage strip(300, 70, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 70; ++y)
            strip.setPixel(x, y, swatches[x / 25] | 0xFF000000u);
    return strip;
}

TEST_F(PhotoPage, SwatchRowsReadTheirWholeStrip) {
    TForm3& f = ShowPage();
    Ui(f).colors->SetPicture(SwatchStrip());
    // Two clicks are needed: choosing the count already selected does nothing, so it goes to four
    // bands and back to three.
    Click(Entry(f).BandCountGroup->Item(1)); // the rows take the strip anew
    Click(Entry(f).BandCountGroup->Item(0));
    const char* names[] = {"Black", "Brown", "Red",    "Orange", "Yellow",
                           "Green", "Blue",  "Violet", "Gray",   "White"};
    for (int i = 0; i < 10; ++i) {
        // Aims at the middle of each swatch: for i = 3, x is 87, within orange's 75 to 99.
        Move(Rows(f)[1], i * 25 + 12, 30);
        EXPECT_EQ(PageUi(f).Label58->text(), names[i]) << i;
    }
    Move(Rows(f)[1], 5, 5);
    EXPECT_EQ(Readout(), (QStringList{"36", "36", "36", "Black"}));
    // The 250-wide row still holds gold and silver beyond its edge, then nothing.
    MoveHeld(Rows(f)[1], 280, 10);
    EXPECT_EQ(PageUi(f).Label58->text(), "-");
    MoveHeld(Rows(f)[2], 300, 10);
    EXPECT_EQ(Readout(), (QStringList{"255", "255", "255", "White"}));
    EXPECT_TRUE(Markers(f)[1]->isHidden()); // moving picks nothing
    EXPECT_FALSE(Picks(f).BandChosen[1]);
}

TEST_F(PhotoPage, PickingBandsDecodesTheSet) {
    TForm3& f = ShowPage();
    Press(Rows(f)[1], 30, 10); // Brown
    Press(Rows(f)[2], 3, 10);  // Black
    EXPECT_TRUE(Markers(f)[1]->isVisible());
    EXPECT_TRUE(Markers(f)[2]->isVisible());
    // A marker stands at (swatch + 1) * 25 + 203: 253 for brown, swatch 1, and 503 for silver,
    // swatch 11, further down.
    EXPECT_EQ(Markers(f)[1]->x(), 2 * 25 + 203);
    EXPECT_EQ(Markers(f)[1]->y(), 347);
    EXPECT_EQ(Markers(f)[1]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // The marker's colour depends on the swatch under it: light on black, black on brown.
    EXPECT_EQ(Markers(f)[2]->palette().color(QPalette::WindowText), QColor(0xD8, 0xD8, 0xD8));
    // Two of three bands are picked, and until the set is complete the results stay at their
    // defaults.
    EXPECT_EQ(Results(), (QStringList{"0 Ω", "20 %", "0 ppm/k"}));
    Press(Rows(f)[3], 60, 10, Qt::RightButton); // Red, any button picks
    // Brown, black, red: 10 * 100 = 1000 ohms.
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "20 %", "0 ppm/k"}));
    // Picking again in a row replaces its band and works out the result at once, with no need to
    // start over.
    Press(Rows(f)[3], 290, 10); // Silver: 10 * 0.01
    EXPECT_EQ(Markers(f)[3]->x(), 12 * 25 + 203);
    EXPECT_EQ(Results(), (QStringList{"0.1 Ω", "20 %", "0 ppm/k"}));

    Click(Entry(f).BandCountGroup->Item(1)); // 4 bands: all picks go
    EXPECT_TRUE(Markers(f)[1]->isHidden());
    EXPECT_EQ(Captions(f)[4]->text(), "Tolerance");
    EXPECT_EQ(Rows(f)[4]->width(), 300);
    Press(Rows(f)[1], 30, 10);
    Press(Rows(f)[2], 3, 10);
    Press(Rows(f)[3], 60, 10);
    // Silver as the fourth band is a tolerance of 10 %, whereas in the third row above it was the
    // multiplier 0.01.
    Press(Rows(f)[4], 280, 10);
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "10 %", "0 ppm/k"}));
}

TEST_F(PhotoPage, BandCountChangeResetsAndReselectingDoesNothing) {
    TForm3& f = ShowPage();
    Click(Entry(f).BandCountGroup->Item(3));
    EXPECT_EQ(Captions(f)[6]->text(), "Temperature Coefficient");
    // The 300-wide rows, here the multiplier and the tolerance, show gold and silver too; the
    // digits and the temperature coefficient end at white.
    const int widths[] = {250, 250, 250, 300, 300, 250};
    TImage* rows[] = {Rows(f)[1], Rows(f)[2], Rows(f)[3], Rows(f)[4], Rows(f)[5], Rows(f)[6]};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(rows[i]->isVisible()) << i;
        EXPECT_EQ(rows[i]->width(), widths[i]) << i;
        Press(rows[i], 30, 10); // Brown everywhere
    }
    // Digits 1, 1, 1 times 10 make 1110 ohms; brown is also 1 % and 100 ppm/k.
    EXPECT_EQ(Results(), (QStringList{"1.11 kΩ", "1 %", "100 ppm/k"}));
    Click(Entry(f).BandCountGroup->Item(3)); // already selected
    EXPECT_EQ(Results(), (QStringList{"1.11 kΩ", "1 %", "100 ppm/k"}));
    EXPECT_TRUE(Markers(f)[6]->isVisible());

    Click(Entry(f).BandCountGroup->Item(1));
    EXPECT_EQ(Picks(f).BandCount, 4);
    EXPECT_TRUE(Rows(f)[5]->isHidden());
    EXPECT_TRUE(Rows(f)[6]->isHidden());
    EXPECT_EQ(Captions(f)[5]->text(), "");
    EXPECT_EQ(Captions(f)[6]->text(), "");
    for (TLabel* marker :
         {Markers(f)[1], Markers(f)[2], Markers(f)[3], Markers(f)[4], Markers(f)[5], Markers(f)[6]})
        EXPECT_TRUE(marker->isHidden());
    EXPECT_EQ(Results(), (QStringList{"0 Ω", "20 %", "0 ppm/k"}));
    EXPECT_EQ(Picks(f).ChosenCount, 0);
}

TEST_F(PhotoPage, LoadingKeepsPicksAndReadouts) {
    TForm3& f = ShowPage();
    Press(Rows(f)[1], 30, 10);
    Press(Rows(f)[2], 3, 10);
    Press(Rows(f)[3], 60, 10);
    Move(PageUi(f).Image11, 163, 149);
    const QStringList readout = Readout(), results = Results();
    // 500 by 300 at 24 bits just passes the checks, so no message comes between. The readout goes
    // on showing the pixel of the previous photo.
    Load(Write("next.bmp", QuadrantBmp(500, 300, 24)));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Readout(), readout);
    EXPECT_EQ(Results(), results);
    EXPECT_TRUE(Markers(f)[3]->isVisible());
}

// The page keeps its own band state: the Color Code page's is not touched.
TEST_F(PhotoPage, BandEntryIsIndependentOfTheColorCodePage) {
    TForm3& f = ShowPage();
    // Written straight into the state, past the click handling, so ChosenCount stays 0 and no
    // result is worked out. Any later change there must come from this page.
    ColorCodePicks(f).BandColor[1] = bcRed; // as if the Color Code page had a pick
    ColorCodePicks(f).BandChosen[1] = true;
    const TBandResult colorCodeResult = ColorCodePicks(f).Result;
    Press(Rows(f)[1], 30, 10);
    Press(Rows(f)[2], 3, 10);
    Press(Rows(f)[3], 60, 10);
    EXPECT_EQ(ColorCodePicks(f).BandColor[1], bcRed);
    EXPECT_EQ(ColorCodePicks(f).BandColor[2], bcNone);
    EXPECT_EQ(ColorCodePicks(f).ChosenCount, 0);
    EXPECT_EQ(ColorCodePicks(f).Result.Value, colorCodeResult.Value);
    EXPECT_EQ(Picks(f).BandColor[1], bcBrown);
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "20 %", "0 ppm/k"}));

    // The other way round: a complete set and a band-count change on the
    // Color Code page leave this page's picks and result alone.
    Click(Ui(f).SpeedButton27);
    // 110, 185 and 60 fall in swatches 4, 7 and 2: 47 * 100 = 4.7 kΩ. This set must really be
    // complete, or the checks after it would prove little.
    Press(ColorCodeRows(f)[1], 110, 10); // Yellow
    Press(ColorCodeRows(f)[2], 185, 10); // Violet
    Press(ColorCodeRows(f)[3], 60, 10);  // Red
    ASSERT_EQ(Ui(Bands(*Ui(f).Panel1)).ValueField->text(), "4.7 kΩ");
    Ui(Bands(*Ui(f).Panel1)).BandCountGroup->SetItemIndex(3);
    EXPECT_EQ(Picks(f).ChosenCount, 3);
    EXPECT_EQ(Picks(f).BandCount, 3);
    EXPECT_EQ(Picks(f).BandColor[1], bcBrown);
    // The Color Code page is in front now, so plain isVisible would be false. isVisibleTo asks
    // whether the marker would show if Panel3 did.
    EXPECT_TRUE(Markers(f)[1]->isVisibleTo(Ui(f).Panel3));
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "20 %", "0 ppm/k"}));
}

// A drag along the sample's resistor, from one end of its body to the other,
// picks its bands as clicks on the swatches would; so does a double-click
// anywhere on the photo. The press still reads the pixel under it.
TEST_F(PhotoPage, DragAlongTheResistorOrDoubleClickReadsItsBands) {
    TForm3& f = ShowPage();
    TImage* photo = PageUi(f).Image11;
    EXPECT_FALSE(photo->toolTip().isEmpty());
    QTest::mousePress(photo, Qt::LeftButton, Qt::NoModifier, QPoint(110, 149));
    EXPECT_EQ(Readout().last(), "-");
    MoveHeld(photo, 250, 149);
    // The release ends a drag of 280 pixels, well past the 20 that tell a drag from a click, and
    // sets off the reading.
    QTest::mouseRelease(photo, Qt::LeftButton, Qt::NoModifier, QPoint(390, 149));
    // The page stood at three bands, so the reading sets the band count itself and not just the
    // picks.
    EXPECT_EQ(Picks(f).BandCount, 4);
    EXPECT_EQ(Picks(f).ChosenCount, 4);
    const std::array<TBandColor, 4> kSample{bcBrown, bcBlack, bcRed, bcSilver};
    for (size_t p = 1; p <= 4; ++p) {
        // The picks count from 1 and the array from 0.
        EXPECT_EQ(Picks(f).BandColor[p], kSample[p - 1]) << p;
        EXPECT_TRUE(Markers(f)[p]->isVisible()) << p;
    }
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "10 %", "0 ppm/k"}));
    EXPECT_TRUE(messages.empty());

    // Back to three bands, then a double-click reads the whole photo.
    Click(Entry(f).BandCountGroup->Item(0));
    EXPECT_EQ(Picks(f).ChosenCount, 0);
    // The point is far off the resistor, whose axis runs along y 149, so where the double-click
    // lands does not matter.
    QTest::mouseDClick(photo, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(Picks(f).BandCount, 4);
    EXPECT_EQ(Results(), (QStringList{"1 kΩ", "10 %", "0 ppm/k"}));
    EXPECT_TRUE(messages.empty());
}

// A press and a release less than 20 pixels apart is a click: it reads the
// pixel and leaves the picks.
TEST_F(PhotoPage, ShortDragOnlyReadsThePixel) {
    TForm3& f = ShowPage();
    TImage* photo = PageUi(f).Image11;
    QTest::mousePress(photo, Qt::LeftButton, Qt::NoModifier, QPoint(163, 140));
    // 12 across and 10 down is a distance of about 15.6, under the limit of 20.
    QTest::mouseRelease(photo, Qt::LeftButton, Qt::NoModifier, QPoint(175, 150));
    EXPECT_EQ(Readout().last(), "Brown");
    EXPECT_EQ(Picks(f).BandCount, 3);
    EXPECT_EQ(Picks(f).ChosenCount, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PhotoPage, NothingToReadSaysSoAndKeepsThePicks) {
    TForm3& f = ShowPage();
    // A beige field with a sensor's noise: nothing stands clear of it.
    TSurface field;
    // Large enough, at 600 by 400, to load without a size warning, which would upset the message
    // counts below.
    field.Width = 600;
    field.Height = 400;
    field.Noise = 25;
    const QString noise = home.filePath("noise.bmp");
    SavePictureFile(PictureOf(RenderSurface(field)), noise);
    Load(noise);
    ASSERT_TRUE(messages.empty());
    // One pick beforehand gives the failed readings something they could wrongly wipe.
    Press(Rows(f)[1], 30, 10); // Brown
    // A copy, not a reference: Picks gives the live state, which would compare equal to itself
    // whatever happened.
    const TBandState before = Picks(f);
    QTest::mouseDClick(PageUi(f).Image11, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "No resistor bands found here.");
    EXPECT_EQ(messages[0].buttons, Platform::MessageButtons::Ok);
    QTest::mousePress(PageUi(f).Image11, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // A long drag takes the other way into the reading, along a line rather than over the whole
    // photo, and must report its own failure: hence a second message.
    QTest::mouseRelease(PageUi(f).Image11, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Picks(f).BandCount, before.BandCount);
    EXPECT_EQ(Picks(f).ChosenCount, before.ChosenCount);
    EXPECT_EQ(Picks(f).BandColor, before.BandColor);
}

} // namespace
