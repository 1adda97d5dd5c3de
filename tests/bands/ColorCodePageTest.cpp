// The Color Code page: its start state, picking bands, the markers, the
// band-count switch and the results.
#include "ColorCodePage.h"

#include "app/Fonts.h"

#include <QTest>

namespace {

using namespace colorcode;
using ColorCode = UiTest;

TEST_F(ColorCode, StartsWithThreeEmptyRowsTheBareResistorAndDefaultResults) {
    TForm3& f = Form();
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(f.BandCount, 3);
    const char* captions[] = {"", "First Digit", "Second Digit", "Multiplier", "", "", ""};
    const int widths[] = {0, 250, 250, 300};
    for (size_t p = 1; p <= 6; ++p) {
        EXPECT_EQ(Captions(f)[p]->text(), captions[p]) << p;
        EXPECT_FALSE(Markers(f)[p]->isVisible()) << p;
        EXPECT_EQ(Rows(f)[p]->isVisible(), p <= 3) << p;
        if (p <= 3) {
            EXPECT_EQ(Rows(f)[p]->width(), widths[p]) << p;
        }
    }
    EXPECT_EQ(f.Image4->Picture(), f.resistor->Picture());
    EXPECT_EQ(Results(f), kDefaultResults);
    EXPECT_EQ(f.Image1->Picture(), f.colors->Picture());
}

TEST_F(ColorCode, ControlsSitAtTheirPlacesWithTheirNamesAndLook) {
    TForm3& f = Form();
    const std::pair<QWidget*, QRect> places[] = {
        {f.Image4, {20, 16, 500, 300}},  {f.Image8, {20, 324, 500, 392}},
        {f.Image1, {219, 325, 250, 60}}, {f.Image2, {219, 391, 250, 60}},
        {f.Image3, {219, 457, 300, 60}}, {f.RadioGroup1, {575, 321, 89, 172}},
        {f.Edit1, {550, 41, 122, 27}},   {f.Edit2, {550, 103, 122, 27}},
        {f.Edit3, {550, 175, 122, 27}},  {f.Button2, {550, 241, 121, 48}},
        {f.Edit4, {580, 531, 85, 26}},   {f.Edit5, {580, 561, 84, 26}},
        {f.Edit6, {580, 591, 84, 26}},   {f.Edit7, {580, 621, 84, 26}},
        {f.Edit8, {580, 653, 84, 26}},   {f.Edit9, {580, 681, 84, 26}},
    };
    for (const auto& [control, rect] : places)
        EXPECT_EQ(control->geometry(), rect) << control->accessibleName().toStdString();
    const std::pair<TLabel*, QPoint> labels[] = {
        {f.Label1, {24, 347}},   {f.Label9, {24, 677}},   {f.Label21, {228, 347}},
        {f.Label40, {228, 677}}, {f.Label4, {550, 16}},   {f.Label5, {550, 78}},
        {f.Label6, {550, 150}},  {f.Label10, {581, 499}}, {f.Label11, {550, 534}},
        {f.Label12, {542, 564}}, {f.Label15, {542, 654}}, {f.Label16, {534, 684}},
    };
    for (const auto& [label, at] : labels)
        EXPECT_EQ(label->pos(), at) << label->text().toStdString();

    // Every result field is named by its caption, read-only, right-aligned, blue Calibri.
    const std::pair<TEdit*, const char*> fields[] = {
        {f.Edit1, "Value"}, {f.Edit2, "Tolerance"}, {f.Edit3, "Temperature coeff."},
        {f.Edit4, "E 6:"},  {f.Edit5, "E 12:"},     {f.Edit6, "E 24:"},
        {f.Edit7, "E 48:"}, {f.Edit8, "E 96:"},     {f.Edit9, "E 192:"}};
    for (const auto& [edit, name] : fields) {
        EXPECT_EQ(edit->accessibleName(), name);
        EXPECT_TRUE(edit->isReadOnly()) << name;
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << name;
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0x18, 0x44, 0x8B)) << name;
        EXPECT_EQ(edit->font().pixelSize(), 16) << name;
        EXPECT_EQ(edit->font().family(), CalibriFont(16).family()) << name;
    }
    EXPECT_EQ(f.RadioGroup1->title(), "Type");
    EXPECT_EQ(f.RadioGroup1->accessibleName(), "Type");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.RadioGroup1->Item(i)->text(), QString("%1-band").arg(i + 3));
    EXPECT_EQ(f.Button2->text(), "Save");
    EXPECT_EQ(f.Image1->accessibleName(), "First Digit");
    EXPECT_EQ(f.Image3->accessibleName(), "Multiplier");

    // The picker background: grey, framed, split at x 198.
    const QImage& back = f.Image8->Picture();
    EXPECT_EQ(back.pixel(100, 100), qRgb(0xCC, 0xCC, 0xCC));
    for (QPoint p : {QPoint(0, 5), QPoint(499, 5), QPoint(5, 0), QPoint(5, 391), QPoint(198, 200)})
        EXPECT_EQ(back.pixel(p), qRgb(0x80, 0x80, 0x80)) << p.x() << "," << p.y();
}

TEST_F(ColorCode, TabOrderRunsFromTheBandCountThroughTheResults) {
    TForm3& f = Form();
    f.RadioGroup1->Item(0)->setFocus();
    const QWidget* expected[] = {f.Edit1, f.Edit2, f.Edit3, f.Button2, f.Edit4,
                                 f.Edit5, f.Edit6, f.Edit7, f.Edit8,   f.Edit9};
    QWidget* w = f.RadioGroup1->Item(3);
    for (const QWidget* next : expected) {
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            w = w->nextInFocusChain();
        EXPECT_EQ(w, next) << w->accessibleName().toStdString();
    }
}

TEST_F(ColorCode, FourBandYellowVioletRedGold) {
    TForm3& f = Form();
    ChooseBandCount(f, 4);
    PickAll(f, {Y, V, R, Au});
    EXPECT_EQ(Results(f), (std::array<QString, 9>{"4.7 kΩ", "5 %", "0 ppm/k", "4.7 kΩ", "4.7 kΩ",
                                                  "4.7 kΩ", "4.64 kΩ", "4.75 kΩ", "4.7 kΩ"}));
    EXPECT_NE(f.Image4->Picture(), f.resistor->Picture());
}

TEST_F(ColorCode, MarkersSitOnThePickedSwatchLightOnBlack) {
    TForm3& f = Form();
    ChooseBandCount(f, 6);
    struct Case {
        int position;
        int x;
        int left;
        QRgb color;
    };
    const Case cases[] = {
        {1, 0, 228, qRgb(0xD8, 0xD8, 0xD8)},  {1, 24, 228, qRgb(0xD8, 0xD8, 0xD8)},
        {2, 25, 253, qRgb(0, 0, 0)},          {3, 249, 453, qRgb(0, 0, 0)},
        {4, 250, 478, qRgb(0, 0, 0)},         {5, 299, 503, qRgb(0, 0, 0)},
        {6, 12, 228, qRgb(0xD8, 0xD8, 0xD8)}, {6, 230, 453, qRgb(0, 0, 0)}};
    const int tops[] = {0, 347, 413, 479, 545, 611, 677};
    for (const Case& c : cases) {
        TLabel* marker = Markers(f)[static_cast<size_t>(c.position)];
        // Any button picks, at the press, not the release.
        QTest::mousePress(Rows(f)[static_cast<size_t>(c.position)], Qt::RightButton, Qt::NoModifier,
                          QPoint(c.x, 30));
        EXPECT_TRUE(marker->isVisible()) << c.x;
        EXPECT_EQ(marker->pos(), QPoint(c.left, tops[c.position])) << c.x;
        EXPECT_EQ(marker->palette().color(QPalette::WindowText), QColor(c.color)) << c.x;
        EXPECT_EQ(marker->text(), QString::number(c.position));
        EXPECT_EQ(f.BandColor[static_cast<size_t>(c.position)], c.x / 25 + 1);
        QTest::mouseRelease(Rows(f)[static_cast<size_t>(c.position)], Qt::RightButton,
                            Qt::NoModifier, QPoint(c.x, 30));
    }
}

TEST_F(ColorCode, ResultsWaitForTheLastBandThenFollowEveryPick) {
    TForm3& f = Form();
    Pick(f, 1, Y);
    Pick(f, 3, R);
    EXPECT_TRUE(f.Label21->isVisible());
    EXPECT_FALSE(f.Label36->isVisible());
    EXPECT_TRUE(f.Label37->isVisible());
    EXPECT_EQ(f.ChosenCount, 2);
    EXPECT_EQ(Results(f), kDefaultResults);
    Pick(f, 2, V);
    EXPECT_EQ(Results(f)[0], "4.7 kΩ");
    EXPECT_EQ(Results(f)[3], "4.7 kΩ");
    Pick(f, 3, Ag); // re-picked: decoded again at once
    EXPECT_EQ(Results(f)[0], "0.47 Ω");
    EXPECT_EQ(Results(f)[7], "0.475 Ω");
    Pick(f, 3, Ag, Qt::MiddleButton); // the same colour again changes nothing
    EXPECT_EQ(Results(f)[0], "0.47 Ω");
}

TEST_F(ColorCode, ChangingTheBandCountWipesBandsMarkersAndResults) {
    TForm3& f = Form();
    ChooseBandCount(f, 6);
    const char* captions[] = {"",           "First Digit", "Second Digit",           "Third Digit",
                              "Multiplier", "Tolerance",   "Temperature Coefficient"};
    const int widths[] = {0, 250, 250, 250, 300, 300, 250};
    for (size_t p = 1; p <= 6; ++p) {
        EXPECT_EQ(Captions(f)[p]->text(), captions[p]);
        EXPECT_TRUE(Rows(f)[p]->isVisible());
        EXPECT_EQ(Rows(f)[p]->width(), widths[p]);
    }
    PickAll(f, {Y, V, G, K, N, N});
    EXPECT_EQ(Results(f)[2], "100 ppm/k");

    // Keyboard: from 6 bands up to 5 bands with the arrow key.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.RadioGroup1->Item(3)->setFocus();
    QTest::keyClick(f.RadioGroup1->Item(3), Qt::Key_Up);
    ASSERT_EQ(f.RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(f.BandCount, 5);
    ChooseBandCount(f, 4);
    EXPECT_EQ(f.BandCount, 4);
    EXPECT_EQ(f.Image4->Picture(), f.resistor->Picture());
    for (size_t p = 1; p <= 6; ++p) {
        EXPECT_FALSE(Markers(f)[p]->isVisible()) << p;
        EXPECT_FALSE(f.BandChosen[p]);
        EXPECT_EQ(f.BandColor[p], 0);
        EXPECT_EQ(Rows(f)[p]->isVisible(), p <= 4) << p;
    }
    EXPECT_EQ(f.Label7->text(), "Tolerance");
    EXPECT_EQ(f.Label8->text(), "");
    EXPECT_EQ(f.Label9->text(), "");
    EXPECT_EQ(f.Image3->width(), 300);
    EXPECT_EQ(f.ChosenCount, 0);
    EXPECT_EQ(Results(f), kDefaultResults);
}

TEST_F(ColorCode, ChoosingTheSelectedBandCountAgainChangesNothing) {
    TForm3& f = Form();
    ChooseBandCount(f, 4);
    PickAll(f, {Y, V, R, Au});
    const QImage drawing = f.Image4->Picture();
    const auto results = Results(f);
    ChooseBandCount(f, 4);
    QTest::mouseDClick(f.RadioGroup1->Item(1), Qt::LeftButton);
    EXPECT_EQ(f.Image4->Picture(), drawing);
    EXPECT_EQ(Results(f), results);
    EXPECT_EQ(f.ChosenCount, 4);
    EXPECT_TRUE(f.Label38->isVisible());
}

} // namespace
