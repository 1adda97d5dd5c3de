// The Color Code page: its start state, picking bands, the markers, the
// band-count switch and the results.
#include "ColorCodePage.h"

#include "foundation/platform/Fonts.h"

#include <QTest>
#include <QToolTip>

namespace {

using namespace colorcode;
using ColorCode = UiTest;

TEST_F(ColorCode, StartsWithThreeEmptyRowsTheBareResistorAndDefaultResults) {
    TForm3& f = Form();
    EXPECT_EQ(Entry(f).BandCountGroup->ItemIndex(), 0);
    EXPECT_EQ(Picks(f).BandCount, 3);
    // Entry 0 is unused, so that the subscripts are the band positions 1 to 6.
    const char* captions[] = {"", "First Digit", "Second Digit", "Multiplier", "", "", ""};
    // 250 pixels show the ten plain colours at 25 each; 300 add gold and silver, which only the
    // multiplier row offers here.
    const int widths[] = {0, 250, 250, 300};
    for (size_t p = 1; p <= 6; ++p) {
        EXPECT_EQ(Captions(f)[p]->text(), captions[p]) << p;
        EXPECT_FALSE(Markers(f)[p]->isVisible()) << p;
        EXPECT_EQ(Rows(f)[p]->isVisible(), p <= 3) << p;
        // The widths table ends at position 3, so this condition also keeps the subscript in
        // range.
        if (p <= 3) {
            EXPECT_EQ(Rows(f)[p]->width(), widths[p]) << p;
        }
    }
    EXPECT_EQ(PageUi(f).Image4->Picture(), Ui(f).resistor->Picture());
    EXPECT_EQ(Results(f), kDefaultResults);
    // The row holds the whole strip, so its narrower width is what leaves the two metals out of a
    // digit row.
    EXPECT_EQ(Rows(f)[1]->Picture(), Ui(f).colors->Picture());
}

TEST_F(ColorCode, ControlsSitAtTheirPlacesWithTheirNamesAndLook) {
    TForm3& f = Form();
    // Each rectangle is x, y, width, height within the parent widget. The rows are 60 high and
    // start 66 apart: 325, 391, 457.
    const std::pair<QWidget*, QRect> places[] = {
        {PageUi(f).Image4, {20, 16, 500, 300}},
        {Entry(f).Background, {20, 324, 500, 392}},
        {Rows(f)[1], {219, 325, 250, 60}},
        {Rows(f)[2], {219, 391, 250, 60}},
        {Rows(f)[3], {219, 457, 300, 60}},
        {Entry(f).BandCountGroup, {575, 321, 89, 172}},
        {Entry(f).ValueField, {550, 41, 122, 27}},
        {Entry(f).ToleranceField, {550, 103, 122, 27}},
        {Entry(f).TempCoefficientField, {550, 175, 122, 27}},
        {PageUi(f).Button2, {550, 241, 121, 48}},
        {PageUi(f).SeriesFields[0], {580, 531, 85, 26}},
        {PageUi(f).SeriesFields[1], {580, 561, 84, 26}},
        {PageUi(f).SeriesFields[2], {580, 591, 84, 26}},
        {PageUi(f).SeriesFields[3], {580, 621, 84, 26}},
        {PageUi(f).SeriesFields[4], {580, 653, 84, 26}},
        {PageUi(f).SeriesFields[5], {580, 681, 84, 26}},
    };
    for (const auto& [control, rect] : places)
        EXPECT_EQ(control->geometry(), rect) << control->accessibleName().toStdString();
    // Only the top left corner is compared for labels. Captions and markers follow the 66-pixel
    // row step: 347 + 5 * 66 = 677 for position 6.
    const std::pair<TLabel*, QPoint> labels[] = {
        {Captions(f)[1], {24, 347}},
        {Captions(f)[6], {24, 677}},
        {Markers(f)[1], {228, 347}},
        {Markers(f)[6], {228, 677}},
        {Entry(f).FieldCaptions[0], {550, 16}},
        {Entry(f).FieldCaptions[1], {550, 78}},
        {Entry(f).FieldCaptions[2], {550, 150}},
        {PageUi(f).Label10, {581, 499}},
        {PageUi(f).SeriesCaptions[0], {550, 534}},
        {PageUi(f).SeriesCaptions[1], {542, 564}},
        {PageUi(f).SeriesCaptions[4], {542, 654}},
        {PageUi(f).SeriesCaptions[5], {534, 684}},
    };
    for (const auto& [label, at] : labels)
        EXPECT_EQ(label->pos(), at) << label->text().toStdString();

    // Every result field is named by its caption, read-only, right-aligned, blue Calibri.
    const std::pair<TEdit*, const char*> fields[] = {
        {Entry(f).ValueField, "Value"},
        {Entry(f).ToleranceField, "Tolerance"},
        {Entry(f).TempCoefficientField, "Temperature coeff."},
        {PageUi(f).SeriesFields[0], "E 6:"},
        {PageUi(f).SeriesFields[1], "E 12:"},
        {PageUi(f).SeriesFields[2], "E 24:"},
        {PageUi(f).SeriesFields[3], "E 48:"},
        {PageUi(f).SeriesFields[4], "E 96:"},
        {PageUi(f).SeriesFields[5], "E 192:"}};
    for (const auto& [edit, name] : fields) {
        EXPECT_EQ(edit->accessibleName(), name);
        EXPECT_EQ(edit->isReadOnly(), edit != Entry(f).ValueField) << name; // a value may be typed
        // The mask drops the vertical alignment bits, which would otherwise make the comparison
        // with AlignRight fail.
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << name;
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0x18, 0x44, 0x8B)) << name;
        EXPECT_EQ(edit->font().pixelSize(), 16) << name;
        // Compared with the family the font helper returns, not with a fixed name, so the test
        // follows the helper's choice.
        EXPECT_EQ(edit->font().family(), CalibriFont(16).family()) << name;
    }
    EXPECT_EQ(Entry(f).BandCountGroup->title(), "Type");
    EXPECT_EQ(Entry(f).BandCountGroup->accessibleName(), "Type");
    // Item i stands for i + 3 bands, the same offset ChooseBandCount uses.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Entry(f).BandCountGroup->Item(i)->text(), QString("%1-band").arg(i + 3));
    EXPECT_EQ(PageUi(f).Button2->text(), "Save");
    EXPECT_EQ(Rows(f)[1]->accessibleName(), "First Digit");
    EXPECT_EQ(Rows(f)[3]->accessibleName(), "Multiplier");

    // The picker background: grey, framed, split at x 198.
    const QImage& back = Entry(f).Background->Picture();
    EXPECT_EQ(back.pixel(100, 100), qRgb(0xCC, 0xCC, 0xCC));
    for (QPoint p : {QPoint(0, 5), QPoint(499, 5), QPoint(5, 0), QPoint(5, 391), QPoint(198, 200)})
        EXPECT_EQ(back.pixel(p), qRgb(0x80, 0x80, 0x80)) << p.x() << "," << p.y();
}

TEST_F(ColorCode, TabOrderRunsFromTheBandCountThroughTheResults) {
    TForm3& f = Form();
    Entry(f).BandCountGroup->Item(0)->setFocus();
    const QWidget* expected[] = {Entry(f).ValueField,           Entry(f).ToleranceField,
                                 Entry(f).TempCoefficientField, PageUi(f).Button2,
                                 PageUi(f).SeriesFields[0],     PageUi(f).SeriesFields[1],
                                 PageUi(f).SeriesFields[2],     PageUi(f).SeriesFields[3],
                                 PageUi(f).SeriesFields[4],     PageUi(f).SeriesFields[5]};
    // The walk starts at the last radio button, so the buttons of the group itself are not among
    // the expected stops.
    QWidget* w = Entry(f).BandCountGroup->Item(3);
    for (const QWidget* next : expected) {
        w = w->nextInFocusChain();
        // The focus chain also links labels, hidden widgets and others that Tab passes over.
        // Skipping them leaves the real Tab stops, and an extra or misplaced one makes the
        // comparison below fail.
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            w = w->nextInFocusChain();
        EXPECT_EQ(w, next) << w->accessibleName().toStdString();
    }
}

TEST_F(ColorCode, FourBandYellowVioletRedGold) {
    TForm3& f = Form();
    ChooseBandCount(f, 4);
    PickAll(f, {Y, V, R, Au});
    // Yellow 4 and violet 7 times red's 100 give 4700 Ω, with gold for 5 %. E 48 has no 4.7, so
    // its nearest value is 4.64; E 96 lies closer with 4.75, and E 192 has 4.7 itself. Four bands
    // carry no temperature band, so that field keeps its default.
    EXPECT_EQ(Results(f), (std::array<QString, 9>{"4.7 kΩ", "5 %", "0 ppm/k", "4.7 kΩ", "4.7 kΩ",
                                                  "4.7 kΩ", "4.64 kΩ", "4.75 kΩ", "4.7 kΩ"}));
    EXPECT_NE(PageUi(f).Image4->Picture(), Ui(f).resistor->Picture());
}

TEST_F(ColorCode, MarkersSitOnThePickedSwatchLightOnBlack) {
    TForm3& f = Form();
    ChooseBandCount(f, 6);
    // x is where the press lands within the row, left is where the marker must then stand on the
    // page.
    struct Case {
        int position;
        int x;
        int left;
        QRgb color;
    };
    // The swatch is x / 25 and the marker's left is 228 + 25 * swatch: x 24 is still swatch 0 at
    // 228, x 25 is swatch 1 at 253, and x 299 is swatch 11 at 503. The last two cases use the same
    // row, so the marker also has to move from one swatch to another and change its text colour.
    const Case cases[] = {
        {1, 0, 228, qRgb(0xD8, 0xD8, 0xD8)},  {1, 24, 228, qRgb(0xD8, 0xD8, 0xD8)},
        {2, 25, 253, qRgb(0, 0, 0)},          {3, 249, 453, qRgb(0, 0, 0)},
        {4, 250, 478, qRgb(0, 0, 0)},         {5, 299, 503, qRgb(0, 0, 0)},
        {6, 12, 228, qRgb(0xD8, 0xD8, 0xD8)}, {6, 230, 453, qRgb(0, 0, 0)}};
    // Indexed by position with entry 0 unused; the marker's top depends on the row alone, not on
    // the height of the press.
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
        // Stored colours count from 1, as 0 means no pick: x 249 gives 9 + 1 = 10, white. This is
        // read before the release is sent, so the press alone must have made the pick.
        EXPECT_EQ(Picks(f).BandColor[static_cast<size_t>(c.position)], c.x / 25 + 1);
        QTest::mouseRelease(Rows(f)[static_cast<size_t>(c.position)], Qt::RightButton,
                            Qt::NoModifier, QPoint(c.x, 30));
    }
}

TEST_F(ColorCode, ResultsWaitForTheLastBandThenFollowEveryPick) {
    TForm3& f = Form();
    Pick(f, 1, Y);
    // Position 2 is left out on purpose: the page has to count the picked bands, here 2, and not
    // go by the highest position reached.
    Pick(f, 3, R);
    EXPECT_TRUE(Markers(f)[1]->isVisible());
    EXPECT_FALSE(Markers(f)[2]->isVisible());
    EXPECT_TRUE(Markers(f)[3]->isVisible());
    EXPECT_EQ(Picks(f).ChosenCount, 2);
    EXPECT_EQ(Results(f), kDefaultResults);
    // The third pick completes the set, and 47 times 100 appears without any further step.
    Pick(f, 2, V);
    EXPECT_EQ(Results(f)[0], "4.7 kΩ");
    EXPECT_EQ(Results(f)[3], "4.7 kΩ");
    // Silver multiplies by 0.01, so 47 becomes 0.47 Ω.
    Pick(f, 3, Ag); // re-picked: decoded again at once
    EXPECT_EQ(Results(f)[0], "0.47 Ω");
    // Entry 7 is the E 96 field, as the six series follow the value, tolerance and temperature
    // fields. E 96 has no 0.47, and 0.475 is the nearest.
    EXPECT_EQ(Results(f)[7], "0.475 Ω");
    Pick(f, 3, Ag, Qt::MiddleButton); // the same colour again changes nothing
    EXPECT_EQ(Results(f)[0], "0.47 Ω");
}

TEST_F(ColorCode, ChangingTheBandCountWipesBandsMarkersAndResults) {
    TForm3& f = Form();
    ChooseBandCount(f, 6);
    const char* captions[] = {"",           "First Digit", "Second Digit",           "Third Digit",
                              "Multiplier", "Tolerance",   "Temperature Coefficient"};
    // The multiplier and tolerance rows are 300 wide because gold and silver can be picked there;
    // digits and the temperature coefficient stop at white.
    const int widths[] = {0, 250, 250, 250, 300, 300, 250};
    for (size_t p = 1; p <= 6; ++p) {
        EXPECT_EQ(Captions(f)[p]->text(), captions[p]);
        EXPECT_TRUE(Rows(f)[p]->isVisible());
        EXPECT_EQ(Rows(f)[p]->width(), widths[p]);
    }
    // All six bands are filled with 475 times 1, 1 % and 100 ppm/k, so that the wipe has something
    // to clear in every row and field.
    PickAll(f, {Y, V, G, K, N, N});
    EXPECT_EQ(Results(f)[2], "100 ppm/k");

    // Keyboard: from 6 bands up to 5 bands with the arrow key.
    f.activateWindow();
    // Key focus needs an active window, so the test stops here if the window does not become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Entry(f).BandCountGroup->Item(3)->setFocus();
    // Up moves from item 3 to item 2, and the page must follow the keyboard choice just as it
    // follows a click.
    QTest::keyClick(Entry(f).BandCountGroup->Item(3), Qt::Key_Up);
    ASSERT_EQ(Entry(f).BandCountGroup->ItemIndex(), 2);
    EXPECT_EQ(Picks(f).BandCount, 5);
    ChooseBandCount(f, 4);
    EXPECT_EQ(Picks(f).BandCount, 4);
    EXPECT_EQ(PageUi(f).Image4->Picture(), Ui(f).resistor->Picture());
    for (size_t p = 1; p <= 6; ++p) {
        EXPECT_FALSE(Markers(f)[p]->isVisible()) << p;
        // The flag and the colour are stored separately, so both have to be reset; 0 is free to
        // mean no colour because black is 1.
        EXPECT_FALSE(Picks(f).BandChosen[p]);
        EXPECT_EQ(Picks(f).BandColor[p], 0);
        EXPECT_EQ(Rows(f)[p]->isVisible(), p <= 4) << p;
    }
    // Position 4 was the multiplier with six bands and is the tolerance with four. Likewise row 3
    // turns from a digit into the multiplier and widens from 250 to 300.
    EXPECT_EQ(Captions(f)[4]->text(), "Tolerance");
    EXPECT_EQ(Captions(f)[5]->text(), "");
    EXPECT_EQ(Captions(f)[6]->text(), "");
    EXPECT_EQ(Rows(f)[3]->width(), 300);
    EXPECT_EQ(Picks(f).ChosenCount, 0);
    EXPECT_EQ(Results(f), kDefaultResults);
}

TEST_F(ColorCode, ChoosingTheSelectedBandCountAgainChangesNothing) {
    TForm3& f = Form();
    ChooseBandCount(f, 4);
    PickAll(f, {Y, V, R, Au});
    // Held by value, so it keeps the picture as it is now even if the page repaints its own.
    const QImage drawing = PageUi(f).Image4->Picture();
    const auto results = Results(f);
    ChooseBandCount(f, 4);
    // Item 1 is the 4-band button already chosen. A real change of count wipes the picks, so
    // neither a repeated click nor a double click may be taken for one.
    QTest::mouseDClick(Entry(f).BandCountGroup->Item(1), Qt::LeftButton);
    EXPECT_EQ(PageUi(f).Image4->Picture(), drawing);
    EXPECT_EQ(Results(f), results);
    EXPECT_EQ(Picks(f).ChosenCount, 4);
    EXPECT_TRUE(Markers(f)[4]->isVisible());
}

TEST_F(ColorCode, ATypedValuePicksItsBandsForTheBandCount) {
    TForm3& f = Form();
    struct Case {
        int count;
        const char* typed;
        std::vector<TBandColor> colors;
        const char* value;
    };
    // A value that fits the digit bands is kept even if it is outside the series: 4k7 on five
    // bands is 470 times 10, although E96 has only 4.64 and 4.75 nearby. 4750 needs three digits,
    // so four bands fall back to 4.7. 4k715 needs four, and 4.75 is nearer than 4.64. The
    // remaining bands are filled in as well: gold tolerance for four bands, brown for five and
    // six.
    const Case cases[] = {
        {4, "4k7", {bcYellow, bcViolet, bcRed, bcGold}, "4.7 kΩ"},
        {3, "4K7", {bcYellow, bcViolet, bcRed}, "4.7 kΩ"},
        {5, "4.75 kΩ", {bcYellow, bcViolet, bcGreen, bcBrown, bcBrown}, "4.75 kΩ"},
        {6, "0R47", {bcBlack, bcYellow, bcViolet, bcSilver, bcBrown, bcBrown}, "0.47 Ω"},
        // Not exact: the nearest value of the band count's series (E24, E96).
        {4, "4750", {bcYellow, bcViolet, bcRed, bcGold}, "4.7 kΩ"},
        {5, "4k7", {bcYellow, bcViolet, bcBlack, bcBrown, bcBrown}, "4.7 kΩ"},
        {5, "4k715", {bcYellow, bcViolet, bcGreen, bcBrown, bcBrown}, "4.75 kΩ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The last two cases share a count, so nothing is wiped between them and the typed value
        // has to replace existing picks.
        ChooseBandCount(f, c.count);
        Entry(f).ValueField->setFocus();
        // The field already shows a result such as 0 Ω; selecting it lets the typed text replace
        // it instead of being added to it.
        Entry(f).ValueField->selectAll();
        Type(Entry(f).ValueField, QString::fromUtf8(c.typed) + '\r');
        EXPECT_EQ(Picks(f).ChosenCount, c.count);
        // Positions start at 1, the expected list at 0.
        for (size_t p = 1; p <= c.colors.size(); ++p) {
            EXPECT_EQ(Picks(f).BandColor[p], c.colors[p - 1]) << p;
            EXPECT_TRUE(Markers(f)[p]->isVisible()) << p;
        }
        // The field shows the value of the picked bands, not the typed text: 4750 on four bands
        // reads 4.7 kΩ afterwards.
        EXPECT_EQ(Entry(f).ValueField->text(), c.value);
    }
    // The resistor shows the picks, as after clicks on the swatches.
    const QImage typed = PageUi(f).Image4->Picture();
    ChooseBandCount(f, 4);
    PickAll(f, {bcYellow, bcViolet, bcRed, bcGold});
    const QImage clicked = PageUi(f).Image4->Picture();
    ChooseBandCount(f, 4);
    // The six backspaces match the six characters of "4.7 kΩ".
    Type(Entry(f).ValueField, "\b\b\b\b\b\b4k7\r");
    EXPECT_EQ(PageUi(f).Image4->Picture(), clicked);
    EXPECT_NE(typed, clicked);
    const std::array<QString, 9> results = Results(f);
    EXPECT_EQ(results[0], "4.7 kΩ");
    EXPECT_EQ(results[1], "5 %");
    EXPECT_EQ(results[5], "4.7 kΩ"); // E24
}

TEST_F(ColorCode, TextThatIsNoValueLeavesThePicks) {
    TForm3& f = Form();
    ChooseBandCount(f, 4);
    PickAll(f, {bcBrown, bcBlack, bcRed, bcGold});
    const std::array<QString, 9> before = Results(f);
    // Each says why in a word just below the field, and no box opens.
    const struct {
        const char *text, *why;
    } cases[] = {{"", ""}, // nothing typed: nothing to say
                 {"abc", "Not a value: abc (try 4k7)"},
                 {"4k7k", "Not a value: 4k7k (try 4k7)"},
                 {"-5", "Not a value: -5 (try 4k7)"}};
    for (const auto& c : cases) {
        // setText does not send editingFinished, so the signal is emitted by hand to start the
        // check.
        Entry(f).ValueField->setText(c.text);
        emit Entry(f).ValueField->editingFinished();
        // The results include the text of the value field itself, so this also requires the
        // rejected text to be replaced by the value of the picks.
        EXPECT_EQ(Results(f), before) << c.text;
        EXPECT_EQ(Picks(f).BandColor[1], bcBrown) << c.text;
        EXPECT_EQ(QToolTip::text(), c.why) << c.text;
    }
    EXPECT_TRUE(messages.empty());
    // Leaving the field after a change also picks.
    Entry(f).ValueField->setFocus();
    // 220 on four bands is 22 times 10: red, red, brown.
    Entry(f).ValueField->setText("220");
    PageUi(f).Button2->setFocus();
    // Emitted by hand too, so that the check does not rest on the window being active for the
    // focus change to reach the field.
    emit Entry(f).ValueField->editingFinished();
    EXPECT_EQ(Picks(f).BandColor[1], bcRed);
    EXPECT_EQ(Picks(f).BandColor[3], bcBrown);
}

} // namespace
