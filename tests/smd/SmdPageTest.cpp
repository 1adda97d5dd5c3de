// The SMD Resistor page: keypad and keyboard entry, the code on the chip,
// code types, decoding into the result fields and saving the picture.
#include "smd/SmdPage.h"
#include "../support/UiTest.h"
#include "foundation/widgets/StoredPicture.h"

#include "foundation/core/NumberText.h"
#include "foundation/platform/Application.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <tuple>

namespace {

TSmdPage& Page(TForm3& f) {
    return Panel2(f);
}
auto& PageUi(TForm3& f) {
    return Ui(Page(f));
}
// The code being entered.
TSmdCodeEntry& Code(TForm3& f) {
    return State(Page(f));
}

using SmdPage = UiTest;

// The two-point QRect includes both corners, so this covers x 151 to 350 and y 84 to 211: 200 by
// 128 pixels.
const QRect kBody(QPoint(151, 84), QPoint(350, 211));

QImage ChipAsset() {
    return StoredPicture(QStringLiteral("chip"));
}

// Pixels where two pictures differ.
QRect ChangedArea(const QImage& a, const QImage& b) {
    // Starts as a null rectangle, and each differing pixel widens it, so the result is the
    // bounding box of the differences, or empty for equal pictures. The loops run over the size of
    // `a`, so `b` must be at least as large.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) area |= QRect(x, y, 1, 1);
    return area;
}

// Counts only pure white. Pixels blended at the edge of a character are left out, so the box
// encloses the solid part of the print.
QRect WhiteArea(const QImage& picture) {
    QRect area;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 255, 255)) area |= QRect(x, y, 1, 1);
    return area;
}

// `type` counts from 1 as SmdCodeType does, while the radio items count from 0: type 3 clicks
// Item(2).
void SelectType(TForm3& f, int type) {
    PageUi(f).RadioGroup2->Item(type - 1)->click();
}

TEST_F(SmdPage, StartsEmptyOnThreeDigitWithTheChipBodyBlack) {
    TForm3& f = Form();
    EXPECT_EQ(Code(f).SmdCodeType, 1);
    EXPECT_EQ(PageUi(f).RadioGroup2->ItemIndex(), 0);
    EXPECT_EQ(Code(f).SmdCode, "");
    EXPECT_EQ(PageUi(f).Edit10->text(), "0 Ω");
    EXPECT_EQ(PageUi(f).Edit11->text(), " %"); // not the form's "20 %"
    EXPECT_EQ(Code(f).SmdTolerance, " %");
    EXPECT_TRUE(PageUi(f).Edit10->isReadOnly());
    // alignment() also carries the vertical flags, so they are masked off before comparing.
    EXPECT_EQ(PageUi(f).Edit10->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_FALSE(PageUi(f).Edit11->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(PageUi(f).Edit11->accessibleName(), "Tolerance");
    EXPECT_EQ(PageUi(f).Image9->geometry(), QRect(20, 16, 500, 300));
    EXPECT_EQ(PageUi(f).RadioGroup2->geometry(), QRect(575, 321, 106, 172));
    EXPECT_EQ(PageUi(f).Button6->geometry(), QRect(550, 241, 121, 48));
    // Corners of the keypad grid.
    EXPECT_EQ(PageUi(f).SpeedButton[13]->geometry(), QRect(20, 343, 85, 55));
    EXPECT_EQ(PageUi(f).SpeedButton[4]->geometry(), QRect(384, 343, 139, 55));
    EXPECT_EQ(PageUi(f).SpeedButton[5]->geometry(), QRect(384, 465, 139, 55));
    // Keys lie 91 pixels apart across and 61 down: 202 = 20 + 2 * 91 and 648 = 343 + 5 * 61, which
    // puts this key in the third column of the sixth row.
    EXPECT_EQ(PageUi(f).SpeedButton[25]->geometry(), QRect(202, 648, 85, 55));
    EXPECT_EQ(PageUi(f).SpeedButton[25]->text(), "Z");
    EXPECT_EQ(PageUi(f).SpeedButton[26]->geometry(), QRect(293, 465, 85, 55));
    EXPECT_EQ(PageUi(f).SpeedButton[1]->font().pixelSize(), 27);

    // The stored artwork, with exactly ChipBodyRect filled black.
    const QImage asset = ChipAsset();
    const QImage& shown = PageUi(f).Image9->Picture();
    // Walks all 150000 pixels; ASSERT stops at the first wrong one instead of reporting each of
    // them.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 500; ++x)
            ASSERT_EQ(shown.pixel(x, y), kBody.contains(x, y) ? qRgb(0, 0, 0) : asset.pixel(x, y))
                << x << "," << y;
}

TEST_F(SmdPage, ChipArtworkHasABlackBodyBetweenTwoGreyTerminals) {
    const QImage chip = ChipAsset();
    ASSERT_EQ(chip.size(), QSize(500, 300));
    // This area reaches past kBody by 3 pixels on the left, 2 on the right and 1 above and below.
    // The artwork is therefore already black around the rectangle the page fills, and the fill
    // leaves no visible edge.
    for (int y = 83; y <= 212; ++y)
        for (int x = 148; x <= 352; ++x)
            ASSERT_EQ(chip.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
    // One point on either side of the black area, whose columns run from 148 to 352. The threshold
    // of 150 also keeps them apart from the 128 grey checked at the picture's edges.
    for (const QPoint p : {QPoint(120, 150), QPoint(380, 100)}) {
        EXPECT_GT(qGray(chip.pixel(p)), 150);
        EXPECT_NE(chip.pixel(p), chip.pixel(p + QPoint(1, 0))); // textured, not flat
    }
    EXPECT_EQ(chip.pixel(0, 150), qRgb(128, 128, 128));
    EXPECT_EQ(chip.pixel(499, 0), qRgb(128, 128, 128));
    EXPECT_GT(qGray(chip.pixel(250, 20)), qGray(chip.pixel(250, 280))); // a gradient
    EXPECT_GT(qGray(chip.pixel(250, 280)), 150);
}

TEST_F(SmdPage, KeypadAppendsUpToTheLimitAndTheExtraKeyChangesNothing) {
    TForm3& f = Form();
    Press(PageUi(f).SpeedButton[7], 5, 5);  // 4
    Press(PageUi(f).SpeedButton[10], 5, 5); // 7
    Press(PageUi(f).SpeedButton[2], 5, 5);  // 2
    EXPECT_EQ(Code(f).SmdCode, "472");
    // A snapshot of its own, so that later painting on the chip cannot change what is compared.
    const QImage before = PageUi(f).Image9->Picture().copy();
    Press(PageUi(f).SpeedButton[8], 5, 5); // 5: beyond the limit
    EXPECT_EQ(Code(f).SmdCode, "472");
    // The refused key must leave the length alone too, or the next Back would work from a wrong
    // position.
    EXPECT_EQ(Code(f).SmdCodeLength, 3);
    EXPECT_EQ(PageUi(f).Image9->Picture(), before);
    EXPECT_EQ(PageUi(f).Edit10->text(), "0 Ω"); // entering does not decode
    EXPECT_EQ(beeps, 0);
}

TEST_F(SmdPage, AnyMouseButtonAndTheSecondPressOfADoubleClickAct) {
    TForm3& f = Form();
    SelectType(f, 2);
    Press(PageUi(f).SpeedButton[1], 5, 5, Qt::RightButton);
    Press(PageUi(f).SpeedButton[14], 5, 5, Qt::MiddleButton);
    QTest::mousePress(PageUi(f).SpeedButton[3], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(PageUi(f).SpeedButton[3], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Qt reports the second press of a quick pair as a double-click event, not as a press. A key
    // that handled presses alone would lose the second 3 of "1R33".
    QTest::mouseDClick(PageUi(f).SpeedButton[3], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(PageUi(f).SpeedButton[3], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(Code(f).SmdCode, "1R33");
    Press(PageUi(f).SpeedButton[5], 5, 5, Qt::RightButton); // "Show"
    EXPECT_EQ(PageUi(f).Edit10->text(), "1.33 Ω");
}

TEST_F(SmdPage, KeyboardFeedsTheCodeAndPassesEveryKeyOn) {
    TForm3& f = Form();
    // Typed into an edit of the window: the code takes what it knows, and
    // the edit still receives every character unchanged.
    auto* edit = new QLineEdit(&Page(f));
    edit->setGeometry(0, 0, 10, 10);
    edit->setFocus();
    // "g" is no code character and reaches the edit alone; "r" enters the code as "R" but stays
    // lower case in the edit.
    Type(edit, "g4r");
    EXPECT_EQ(Code(f).SmdCode, "4R");
    Type(edit, "7\r");
    EXPECT_EQ(PageUi(f).Edit10->text(), "4.7 Ω");
    EXPECT_EQ(edit->text(), "g4r7");

    Type(edit, "."); // clears, as "Clear" does
    EXPECT_EQ(Code(f).SmdCode, "");
    EXPECT_EQ(PageUi(f).Edit10->text(), "0 Ω");
    EXPECT_EQ(edit->text(), "g4r7.");

    // Letters without a key in "3-digit" are still taken, in either case.
    Type(edit, "aZh");
    EXPECT_EQ(Code(f).SmdCode, "AZH");
    // "AZH" has no value in this type. Decoding fails, but the code stays as typed so that it can
    // be corrected.
    Type(edit, "\r");
    EXPECT_EQ(PageUi(f).Edit10->text(), "Error");
    EXPECT_EQ(Code(f).SmdCode, "AZH");
}

TEST_F(SmdPage, KeysWithAltOrWithoutACharacterLeaveTheCodeAlone) {
    TForm3& f = Form();
    // One character leaves room for two more, so a key that was wrongly taken would show up in the
    // code instead of being dropped at the limit.
    Type(&f, "4");
    for (TButton* page : {Ui(f).SpeedButton27, Ui(f).SpeedButton28, Ui(f).SpeedButton29,
                          Ui(f).SpeedButton30, Ui(f).SpeedButton31}) {
        Click(page);
        // After the click the focus may rest on some control of the new page or nowhere; the
        // window itself then takes the keys.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        // Qt on X11 sends Alt+5 with the text "5" and Delete with "\x7f".
        for (const auto& [key, modifiers, text] : {std::tuple{Qt::Key_5, Qt::AltModifier, "5"},
                                                   {Qt::Key_R, Qt::AltModifier, "r"},
                                                   {Qt::Key_Return, Qt::AltModifier, "\r"},
                                                   {Qt::Key_Delete, Qt::NoModifier, "\x7f"},
                                                   {Qt::Key_Left, Qt::NoModifier, ""}}) {
            // Built by hand because Type sends its keys without modifiers and always gives them a
            // character.
            QKeyEvent press(QEvent::KeyPress, key, modifiers, QString::fromLatin1(text));
            QApplication::sendEvent(target, &press);
        }
        EXPECT_EQ(Code(f).SmdCode, "4") << page->text().toStdString();
        // The untouched "0 Ω" shows that Alt+Return did not start decoding.
        EXPECT_EQ(PageUi(f).Edit10->text(), "0 Ω") << page->text().toStdString();
    }
}

TEST_F(SmdPage, BackRemovesTheLastCharacterButKeepsTheResult) {
    TForm3& f = Form();
    const QImage empty = PageUi(f).Image9->Picture().copy();
    // Backspace on an empty code must not take the length below 0 or paint on the chip.
    Type(&f, "\b");
    EXPECT_EQ(Code(f).SmdCode, "");
    EXPECT_EQ(Code(f).SmdCodeLength, 0);
    EXPECT_EQ(PageUi(f).Image9->Picture(), empty);

    Type(&f, "4");
    const QImage withFour = PageUi(f).Image9->Picture().copy();
    Type(&f, "72\r");
    EXPECT_EQ(PageUi(f).Edit10->text(), "4.7 kΩ");
    // One Back from the keypad and one from the keyboard take "472" to "4". The picture must then
    // equal the earlier one pixel for pixel, so nothing of the removed characters may remain,
    // while the decoded value stays until "Clear".
    Press(PageUi(f).SpeedButton[6], 5, 5); // "Back"
    Type(&f, "\b");
    EXPECT_EQ(Code(f).SmdCode, "4");
    EXPECT_EQ(PageUi(f).Image9->Picture(), withFour);
    EXPECT_EQ(PageUi(f).Edit10->text(), "4.7 kΩ");
    Press(PageUi(f).SpeedButton[4], 5, 5); // "Clear"
    EXPECT_EQ(PageUi(f).Image9->Picture(), empty);
    EXPECT_EQ(PageUi(f).Edit10->text(), "0 Ω");
}

TEST_F(SmdPage, ChangingTheTypeClearsAndSetsToleranceAndLetterKeys) {
    TForm3& f = Form();
    const QImage empty = PageUi(f).Image9->Picture().copy();
    const struct {
        int type;
        const char* tolerance;
        bool letters;
    } rows[] = {{3, "1 %", true}, {2, " %", false}, {4, "2 %", true}, {1, " %", false}};
    for (const auto& row : rows) {
        Type(&f, "12\r");
        SelectType(f, row.type);
        EXPECT_EQ(Code(f).SmdCodeType, row.type);
        EXPECT_EQ(Code(f).SmdCode, "");
        EXPECT_EQ(PageUi(f).Image9->Picture(), empty);
        EXPECT_EQ(PageUi(f).Edit10->text(), "0 Ω");
        EXPECT_EQ(PageUi(f).Edit11->text(), row.tolerance);
        EXPECT_EQ(Code(f).SmdTolerance, row.tolerance);
        for (int i = 1; i <= 26; ++i) {
            // Keys 15 to 25 are the letters that come and go with the type. Key 14, the "R", lies
            // outside this range because it serves as the decimal point in types that hide the
            // others.
            const bool letterKey = i >= 15 && i <= 25;
            // The page itself is not on screen here, so isVisible() would be false for every key.
            // isVisibleTo asks whether the key would show along with its page.
            EXPECT_EQ(PageUi(f).SpeedButton[static_cast<size_t>(i)]->isVisibleTo(&Page(f)),
                      letterKey ? row.letters : true)
                << "type " << row.type << " key " << i;
        }
    }
}

TEST_F(SmdPage, ShowWritesValueAndToleranceOrError) {
    TForm3& f = Form();
    SelectType(f, 4);
    Press(PageUi(f).SpeedButton[16], 5, 5); // B
    Type(&f, "36");
    Press(PageUi(f).SpeedButton[5], 5, 5);
    EXPECT_EQ(PageUi(f).Edit10->text(), "3 kΩ");
    // Selecting type 4 set "2 %"; decoding "B36" replaces it with the tolerance that belongs to
    // the code.
    EXPECT_EQ(PageUi(f).Edit11->text(), "5 %");
    const QImage shown = PageUi(f).Image9->Picture().copy();
    Press(PageUi(f).SpeedButton[5], 5, 5); // the same again; code and picture stay
    EXPECT_EQ(PageUi(f).Edit10->text(), "3 kΩ");
    EXPECT_EQ(Code(f).SmdCode, "B36");
    EXPECT_EQ(PageUi(f).Image9->Picture(), shown);

    Type(&f, ".A30\r");
    EXPECT_EQ(PageUi(f).Edit11->text(), "5 %");
    // Two Backspaces reduce "A30" to "A", and the new digits make "A61", which has no value.
    Type(&f, "\b\b61\r");
    EXPECT_EQ(PageUi(f).Edit10->text(), "Error");
    EXPECT_EQ(PageUi(f).Edit11->text(), "5 %"); // the tolerance is untouched by a failure
    EXPECT_EQ(Code(f).SmdTolerance, "5 %");

    // "." puts the tolerance back to the "2 %" of the type, and the failed decoding of the empty
    // code then leaves it there.
    Type(&f, ".\r");
    EXPECT_EQ(PageUi(f).Edit10->text(), "Error"); // empty code
    EXPECT_EQ(PageUi(f).Edit11->text(), "2 %");

    SelectType(f, 1);
    // The separator affects only how the result is written; the code still marks its decimal point
    // with "R". SetUp and TearDown set the separator again, so the comma does not reach other
    // tests.
    SetDecimalSeparatorForTesting(',');
    Type(&f, "4R7\r");
    EXPECT_EQ(PageUi(f).Edit10->text(), "4,7 Ω");
    EXPECT_EQ(PageUi(f).Edit11->text(), " %");
}

TEST_F(SmdPage, EnterOnAnotherPageDecodesIntoTheHiddenPage) {
    TForm3& f = Form();
    Page(f);                    // built, but hidden
    Click(Ui(f).SpeedButton30); // Series / Parallel
    ASSERT_FALSE(Page(f).isVisible());
    // "102" reads as 10 followed by two zeros, 1000 Ω. The keys go to the window while another
    // page is showing.
    Type(&f, "102\r");
    EXPECT_EQ(PageUi(f).Edit10->text(), "1 kΩ");
    const QImage printed = PageUi(f).Image9->Picture().copy();
    Click(Ui(f).SpeedButton29);
    EXPECT_EQ(Code(f).SmdCode, "102");
    // Showing the page must neither enter the code again nor change the print.
    EXPECT_EQ(PageUi(f).Image9->Picture(), printed);
}

// The page is built when first shown; the keys typed before that reach the
// code alone. Once shown, the page must look exactly as a page built at the
// start that saw every key: chip, value and tolerance, code, type, letter keys.
TEST_F(SmdPage, KeysTypedBeforeThePageIsFirstShownShowOnItAsOnAPageThatSawThem) {
    // Holds copies, not references, because the window they are read from is destroyed before the
    // comparison.
    struct Shown {
        QImage chip;
        QString code, value, tolerance, type;
        std::vector<bool> keysVisible;
    };
    auto shown = [](TForm3& f) {
        Shown seen{PageUi(f).Image9->Picture().copy(),
                   Code(f).SmdCode,
                   PageUi(f).Edit10->text(),
                   PageUi(f).Edit11->text(),
                   PageUi(f).RadioGroup2->Item(PageUi(f).RadioGroup2->ItemIndex())->text(),
                   {}};
        for (int i = 1; i <= 26; ++i)
            seen.keysVisible.push_back(
                PageUi(f).SpeedButton[static_cast<size_t>(i)]->isVisibleTo(&Page(f)));
        return seen;
    };
    // Types `keys`, shows the page, then types on: what it shows each time.
    auto run = [&](bool builtAtStart, const QString& keys) {
        // A window of its own for each run instead of the fixture's Form(), so that neither the
        // page nor the code carries over from the run before.
        TForm3 f(static_cast<TApplication*>(qApp));
        f.show();
        if (builtAtStart) Page(f);
        Type(&f, keys);
        // Reads the pointer directly, since Page(f) would build the page and make both runs alike.
        // It must be checked before the click below, which builds the page as well.
        EXPECT_EQ(Ui(f).Panel2 != nullptr, builtAtStart);
        Click(Ui(f).SpeedButton29);
        std::pair<Shown, Shown> seen{shown(f), {}};
        // Typing on reveals differences the first picture cannot show, such as a wrong length or
        // print position: "472" has to become "475" in both runs.
        Type(&f, "\b5\r");
        seen.second = shown(f);
        return seen;
    };
    auto expectSame = [](const Shown& late, const Shown& early, const char* keys) {
        EXPECT_EQ(late.chip, early.chip) << keys;
        EXPECT_EQ(late.code, early.code) << keys;
        EXPECT_EQ(late.value.toStdString(), early.value.toStdString()) << keys;
        EXPECT_EQ(late.tolerance.toStdString(), early.tolerance.toStdString()) << keys;
        EXPECT_EQ(late.type, early.type) << keys;
        EXPECT_EQ(late.keysVisible, early.keysVisible) << keys;
    };
    // Full codes, Backspace after a full code (the chip is repainted from
    // there), Backspace on an empty code, errors, "Clear", wide letters.
    for (const char* keys : {"", "4", "472", "4725", "472\r", "4R7\r", "472\b1", "47\b\b\b9", "1\b",
                             "MMM", "MM\bW\r", "aZh\r", "\r", "47.", "472.\b8\r", "4r7\b\b0\r"}) {
        const auto early = run(true, QString::fromLatin1(keys));
        const auto late = run(false, QString::fromLatin1(keys));
        expectSame(late.first, early.first, keys);
        expectSame(late.second, early.second, keys);
    }
    // A page that differs would show it: the chip of "472" is not that of "471".
    EXPECT_NE(run(false, "472").first.chip, run(false, "471").first.chip);
}

TEST_F(SmdPage, TheCodeIsPrintedWhiteInsideTheChipBody) {
    TForm3& f = Form();
    const QImage empty = PageUi(f).Image9->Picture().copy();
    const struct {
        int type;
        const char* code;
        int left;
    } rows[] = {{1, "4R7", 185},  {1, "888", 185},  {1, "MMM", 185},
                {2, "4701", 163}, {2, "MMMM", 163}, {3, "68X", 185}};
    for (const auto& row : rows) {
        SelectType(f, row.type);
        // Neighbouring rows can share a type, so the leading "." clears what the row before left
        // in the code.
        Type(&f, QStringLiteral(".") + row.code);
        ASSERT_EQ(Code(f).SmdCode, row.code);
        const QImage& picture = PageUi(f).Image9->Picture();
        const QRect white = WhiteArea(picture);
        ASSERT_FALSE(white.isEmpty()) << row.code;
        // Compared with the empty chip, even the blended edges of the widest letters must stay
        // inside the black body.
        EXPECT_TRUE(kBody.contains(ChangedArea(empty, picture))) << row.code;
        EXPECT_GE(white.left(), row.left) << row.code;
        // A character may begin a little to the right of its print position, so the first white
        // column has 15 pixels of play: 185 to 200 for three characters, 163 to 178 for four.
        EXPECT_LE(white.left(), row.left + 15) << row.code;
        EXPECT_GE(white.top(), 94) << row.code;
        EXPECT_GT(white.height(), 40) << row.code; // 85-pixel characters
    }
}

TEST_F(SmdPage, SaveBeepsWhileShortAndWritesTheChipWhenComplete) {
    TForm3& f = Form();
    SelectType(f, 2);
    // Three characters where type 2 takes four: the button must beep and not open the file dialog.
    Type(&f, "470");
    Click(PageUi(f).Button6);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(dialogsShown, 0);

    Type(&f, "1");
    dialogAnswer.clear(); // cancelled
    Click(PageUi(f).Button6);
    EXPECT_EQ(dialogsShown, 1);

    // The upper-case extension must select JPEG just as a lower-case one would.
    const QString jpeg = home.filePath("chip.JPG");
    dialogAnswer = jpeg;
    Click(PageUi(f).Button6);
    QFile jpegFile(jpeg);
    ASSERT_TRUE(jpegFile.open(QIODevice::ReadOnly));
    // The bytes that open a JPEG file. JPEG is lossy, so only the format and the size are checked
    // here, not the pixels.
    EXPECT_TRUE(jpegFile.read(3).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(QImage(jpeg, "JPG").size(), QSize(500, 300));

    const QString bmp = home.filePath("chip.bmp");
    dialogAnswer = bmp;
    Click(PageUi(f).Button6);
    const QImage written(bmp);
    // 500 * 300 pixels of 3 bytes make 450000, plus 54 bytes of headers. A row of 1500 bytes is a
    // multiple of 4 and needs no padding.
    EXPECT_EQ(QFileInfo(bmp).size(), 450054);
    // BMP keeps pixels exactly, but QImage compares unequal across formats, hence the conversion
    // first.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), PageUi(f).Image9->Picture());
    EXPECT_EQ(beeps, 1);

    // A name without an extension takes that of the filter chosen.
    for (const auto& [filter, name, start] :
         {std::tuple{2, "plain", "BM"}, {1, "plain", "\xFF\xD8\xFF"}}) {
        dialogFilter = filter;
        dialogAnswer = home.filePath(name);
        Click(PageUi(f).Button6);
        const QString written = home.filePath(name) + (filter == 2 ? ".bmp" : ".jpg");
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        EXPECT_TRUE(file.read(3).startsWith(start)) << written.toStdString();
    }
    EXPECT_FALSE(QFile::exists(home.filePath("plain")));
    dialogFilter = 0;

    // The folder "missing" is never created, so the file cannot be written. The failure must
    // arrive as one error report that names the file.
    dialogAnswer = home.filePath("missing/chip.bmp");
    Click(PageUi(f).Button6);
    ASSERT_EQ(errorReports.size(), 1);
    EXPECT_TRUE(errorReports[0].contains("chip.bmp"));
}

} // namespace
