// The Series / Parallel page in the window: totals, the key filter, failures.
#include "seriesparallel/SeriesParallelPage.h"
#include "../support/UiTest.h"
#include "seriesparallel/FindGroup.h"

#include "foundation/core/NumberText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>

// Readable failures for texts with Ω.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Page, PageUi and PageState lead from the window to the page, its controls and its stored
// choices. They hand out references, so a test reads the current values after each click.
TSeriesParallelPage& Page(TForm3& f) {
    return Panel4(f);
}
auto& PageUi(TForm3& f) {
    return Ui(Page(f));
}
auto& PageState(TForm3& f) {
    return State(Page(f));
}

// The values are the positions of the items in the two unit groups. They serve both as the index
// to choose and as the R1Unit and R2Unit expected afterwards, so their order must follow the
// captions from mΩ to GΩ.
enum { mOhm, Ohm, kOhm, MOhm, GOhm };

// One calculation and the text it must show. The units are positions from the enum above, series
// false means parallel, and rows without a separator of their own use the point.
struct TotalCase {
    const char* r1;
    int unit1;
    const char* r2;
    int unit2;
    bool series;
    const char* total;
    char separator = '.';
};

// The unit follows the size of the total, so 0.75 Ω reads 750 mΩ, while 1E5 GΩ has no larger unit
// to move to. Rounding comes after that choice, which is why 999.996 Ω shows as 1000 Ω and not as
// 1 kΩ. Two zeros in parallel give 0 Ω, not a division by zero. 1E200 GΩ in parallel with itself
// must give half of it, although the product of the two values is beyond a double.
const TotalCase kTotals[] = {
    {"0", Ohm, "0", Ohm, true, "0 Ω"},
    {"0", Ohm, "0", Ohm, false, "0 Ω"},
    {"100", Ohm, "50", Ohm, true, "150 Ω"},
    {"100", Ohm, "50", Ohm, false, "33.333 Ω"},
    {"100", Ohm, "50", Ohm, false, "33,333 Ω", ','},
    {"4.7", kOhm, "4.7", kOhm, false, "2.35 kΩ"},
    {"4,7", kOhm, "4,7", kOhm, false, "2,35 kΩ", ','},
    {"4.7", kOhm, "4,7", kOhm, false, "Error", ','},
    {"0.5", Ohm, "0.25", Ohm, true, "750 mΩ"},
    {"1", MOhm, "0", Ohm, true, "1 MΩ"},
    {"1", MOhm, "0", Ohm, false, "0 Ω"},
    {"1", Ohm, "1", GOhm, false, "1000 mΩ"}, // just under 1 Ω, rounds to 1000
    {"999.996", Ohm, "0", Ohm, true, "1000 Ω"},
    {"123.125", Ohm, "0", Ohm, true, "123.13 Ω"},
    {"100000", GOhm, "0", Ohm, true, "1E5 GΩ"},
    {"1E-5", mOhm, "0", Ohm, true, "1E-5 mΩ"},
    {"-5", Ohm, "0", Ohm, true, "-5000 mΩ"}, // pasted: the keyboard cannot type "-"
    {"1", kOhm, "500", Ohm, true, "1.5 kΩ"}, // units apply independently
    {"999", MOhm, "1", MOhm, true, "1 GΩ"},
    {"1E200", GOhm, "1E200", GOhm, false, "5E199 GΩ"},
    {"", Ohm, "5", Ohm, true, "Error"},
    {".", Ohm, "5", Ohm, true, "5 Ω"},
    {"5.", Ohm, "007", Ohm, true, "12 Ω"},
    {"1", Ohm, "1.5.2", Ohm, true, "Error"},
    {"-", Ohm, "1", Ohm, true, "Error"},
    {"1E400", Ohm, "1", Ohm, true, "Error"},
};

class SeriesParallel : public UiTest {
  protected:
    // The texts arrive as pasted text would; units and circuit type through
    // the radio groups, so their handlers run.
    static void Calculate(TForm3& f, const char* r1, int unit1, const char* r2, int unit2,
                          bool series) {
        // setText goes past the key filter, so texts such as "-5" or "1E200" reach the calculation
        // although they cannot be typed.
        PageUi(f).Edit15->setText(QString::fromUtf8(r1));
        PageUi(f).Edit16->setText(QString::fromUtf8(r2));
        PageUi(f).RadioGroup4->SetItemIndex(unit1);
        PageUi(f).RadioGroup5->SetItemIndex(unit2);
        // Item 0 is the series circuit and item 1 the parallel one.
        PageUi(f).RadioGroup6->SetItemIndex(series ? 0 : 1);
        Click(PageUi(f).Button8);
    }
};

TEST_F(SeriesParallel, CalculateShowsTheTotalWithItsUnit) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    for (const TotalCase& c : kTotals) {
        // The separator decides how the fields are read as well as how the total is written, so it
        // is set before each calculation.
        SetDecimalSeparatorForTesting(QChar(c.separator));
        // Neighbouring rows may expect the same total. The stale text shows whether this click
        // really wrote one.
        PageUi(f).Edit17->setText(QStringLiteral("stale"));
        Calculate(f, c.r1, c.unit1, c.r2, c.unit2, c.series);
        EXPECT_EQ(PageUi(f).Edit17->text(), QString::fromUtf8(c.total))
            << c.r1 << " [" << c.unit1 << "] " << (c.series ? "+ " : "|| ") << c.r2 << " ["
            << c.unit2 << "] sep " << c.separator;
    }
    // An input that does not read puts "Error" in the total and does nothing more: no report and
    // no beep.
    EXPECT_TRUE(errorReports.isEmpty());
    EXPECT_EQ(beeps, 0);
}

TEST_F(SeriesParallel, StartsAtZeroInOhmsInSeries) {
    TForm3& f = Form();
    EXPECT_TRUE(PageState(f).SeriesMode);
    EXPECT_EQ(PageState(f).R1Unit, 1);
    EXPECT_EQ(PageState(f).R2Unit, 1);
    for (TEdit* edit : {PageUi(f).Edit15, PageUi(f).Edit16, PageUi(f).Edit17})
        EXPECT_EQ(edit->text(), "0");
    // The fields start with a bare 0; the total gains its unit with the first calculation.
    Click(PageUi(f).Button8);
    EXPECT_EQ(PageUi(f).Edit17->text(), "0 Ω");
}

TEST_F(SeriesParallel, ChoicesWaitForCalculate) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    Calculate(f, "100", Ohm, "50", Ohm, true);
    ASSERT_EQ(PageUi(f).Edit17->text(), "150 Ω");

    // Clicks on the items, as the user makes them.
    Click(PageUi(f).RadioGroup4->Item(kOhm));
    Click(PageUi(f).RadioGroup5->Item(MOhm));
    Click(PageUi(f).RadioGroup6->Item(1));
    PageUi(f).Edit15->setText("7");
    // The clicks change the stored choices at once, while the total keeps the old answer until
    // Button8 is pressed.
    EXPECT_EQ(PageState(f).R1Unit, kOhm);
    EXPECT_EQ(PageState(f).R2Unit, MOhm);
    EXPECT_FALSE(PageState(f).SeriesMode);
    EXPECT_EQ(PageUi(f).Edit17->text(), "150 Ω");

    Click(PageUi(f).Button8);
    // 7000 * 50e6 / 50007000 = 6999.02 Ω. Edit16 still holds 50, now read in MΩ.
    EXPECT_EQ(PageUi(f).Edit17->text(), "6.999 kΩ"); // 7 kΩ ∥ 50 MΩ
    Click(PageUi(f).RadioGroup6->Item(0));
    EXPECT_TRUE(PageState(f).SeriesMode);
    Click(PageUi(f).Button8);
    // The same two fields with only the circuit type changed: 50 MΩ + 7 kΩ.
    EXPECT_EQ(PageUi(f).Edit17->text(), "50.007 MΩ");
}

TEST_F(SeriesParallel, OverflowIsReportedAndTheTotalKept) {
    TForm3& f = Form();
    // The largest double is about 1.8E308. 1E300 GΩ would be 1E309 Ω and overflows when the unit
    // is applied, while each 1E308 Ω still fits and their sum does not. These texts do read as
    // numbers, unlike the 1E400 in the table of totals, which shows "Error".
    const struct {
        const char *r1, *r2;
        int unit1;
        bool series;
    } overflows[] = {
        {"1E300", "0", GOhm, true},   // the value times its unit
        {"1E300", "1", GOhm, false},  // also in parallel
        {"1E308", "1E308", Ohm, true} // the series sum
    };
    for (const auto& c : overflows) {
        // Starts each round from a known total, so that one cleared or overwritten by the overflow
        // shows up below.
        Calculate(f, "100", Ohm, "50", Ohm, true);
        ASSERT_EQ(PageUi(f).Edit17->text(), "150 Ω");
        // Leaves just the report of this round to compare with.
        errorReports.clear();
        Calculate(f, c.r1, c.unit1, c.r2, Ohm, c.series);
        EXPECT_EQ(errorReports, QStringList{"Floating point overflow."}) << c.r1 << " " << c.r2;
        EXPECT_EQ(PageUi(f).Edit17->text(), "150 Ω") << c.r1 << " " << c.r2;
    }
    // The overflow goes to the error reports and opens no message box.
    EXPECT_TRUE(messages.empty());
}

// A key press with the text Qt on X11 attaches to it (Delete comes with "\x7f").
void PressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Keys other than Delete and 5 carry no text, so they reach the control as plain navigation
    // keys.
    const QString text = key == Qt::Key_Delete ? QStringLiteral("\x7f")
                         : key == Qt::Key_5    ? QStringLiteral("5")
                                               : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // sendEvent returns after the control has handled the key, so the caller can check the result
    // right away.
    QApplication::sendEvent(control, &press);
}

TEST_F(SeriesParallel, EditsTakeOnlyDigitsAndPoints) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    // The field starts with "0", and the four characters let through, 4 . 7 and the last point,
    // follow it. The other seven, among them the comma, the space, Enter and Backspace, beep once
    // each.
    Type(PageUi(f).Edit15, "4a.,-7 \r\bZ.");
    EXPECT_EQ(PageUi(f).Edit15->text(), "04.7.");
    EXPECT_EQ(beeps, 7);

    Type(PageUi(f).Edit16, "12");
    // Typing after the 0 already there gave "012". Delete at the front takes that 0 away and
    // leaves "12".
    PageUi(f).Edit16->setCursorPosition(0);
    PressKey(PageUi(f).Edit16, Qt::Key_Delete); // keys without a character are not filtered
    PressKey(PageUi(f).Edit16, Qt::Key_End);
    EXPECT_EQ(PageUi(f).Edit16->text(), "12");
    EXPECT_EQ(PageUi(f).Edit16->cursorPosition(), 2);
    EXPECT_EQ(beeps, 7);

    Type(PageUi(f).Edit17, "x5"); // the total beeps for letters too, and takes nothing
    // The x beeps and the 5 passes the filter silently, but a read-only field takes in neither, so
    // the count rises by one.
    EXPECT_EQ(PageUi(f).Edit17->text(), "0");
    EXPECT_EQ(beeps, 8);

    Click(PageUi(f).Button8);
    EXPECT_EQ(PageUi(f).Edit17->text(), "Error"); // "04.7." does not read
}

TEST_F(SeriesParallel, DeleteRemovesCharactersWithoutABeep) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    // Clears the 0 the field starts with, so the text consists of the typed digits alone.
    PageUi(f).Edit15->setText("");
    Type(PageUi(f).Edit15, "123");
    PressKey(PageUi(f).Edit15, Qt::Key_Home);
    PressKey(PageUi(f).Edit15, Qt::Key_Delete);
    EXPECT_EQ(PageUi(f).Edit15->text(), "23");
    // PressKey attaches the text "5" even with Alt held, so the text alone does not tell whether
    // the key should type something.
    PressKey(PageUi(f).Edit15, Qt::Key_5, Qt::AltModifier); // Alt+5 types nothing
    EXPECT_EQ(PageUi(f).Edit15->text(), "23");
    // The three typed digits also reached the SMD code. Home, Delete and Alt+5 neither added to it
    // nor took anything away.
    EXPECT_EQ(State(f).SmdCodeEntry.SmdCode, "123");
    EXPECT_EQ(beeps, 0);

    PageUi(f).Edit15->selectAll();
    PressKey(PageUi(f).Edit15, Qt::Key_Delete);
    EXPECT_EQ(PageUi(f).Edit15->text(), "");
    Click(PageUi(f).Button8);
    // An empty field counts as unreadable, not as zero.
    EXPECT_EQ(PageUi(f).Edit17->text(), "Error");
    EXPECT_EQ(beeps, 0);
}

// The window's key handler sees each character first, whichever page shows.
// Needs the SMD page's keyboard entry.
TEST_F(SeriesParallel, TypingAlsoFeedsTheSmdCode) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    PageUi(f).Edit15->setText("");
    Type(PageUi(f).Edit15, "4");
    EXPECT_EQ(PageUi(f).Edit15->text(), "4");
    EXPECT_EQ(State(f).SmdCodeEntry.SmdCode, "4");
    // One Backspace has two effects: the field refuses it with a beep and keeps its 4, while the
    // SMD code loses its last character.
    Type(PageUi(f).Edit15, "\b");
    EXPECT_EQ(PageUi(f).Edit15->text(), "4");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(State(f).SmdCodeEntry.SmdCode, "");
}

TEST_F(SeriesParallel, ControlsSitWhereTheyBelong) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    // A geometry is relative to the parent widget, so these rectangles mean something only
    // together with the check below that the parent is Panel4.
    const std::pair<QWidget*, QRect> places[] = {
        {PageUi(f).Image12, {21, 57, 250, 250}},      {PageUi(f).Image20, {21, 373, 250, 250}},
        {PageUi(f).Edit15, {294, 55, 107, 27}},       {PageUi(f).Edit16, {294, 135, 107, 27}},
        {PageUi(f).Edit17, {294, 207, 107, 27}},      {PageUi(f).RadioGroup4, {407, 32, 282, 58}},
        {PageUi(f).RadioGroup5, {407, 112, 282, 58}}, {PageUi(f).Button8, {427, 197, 121, 48}},
        {PageUi(f).RadioGroup6, {294, 270, 89, 125}}};
    for (const auto& [control, rect] : places) {
        EXPECT_EQ(control->parentWidget(), Ui(f).Panel4) << control->accessibleName().toStdString();
        EXPECT_EQ(control->geometry(), rect) << control->accessibleName().toStdString();
    }
    const std::pair<TLabel*, QString> labels[] = {{PageUi(f).Label47, "Series"},
                                                  {PageUi(f).Label48, "Parallel"},
                                                  {PageUi(f).Label49, "R1"},
                                                  {PageUi(f).Label50, "R2"},
                                                  {PageUi(f).Label51, "R Total"}};
    for (const auto& [label, caption] : labels)
        EXPECT_EQ(label->text(), caption);
    EXPECT_EQ(PageUi(f).Label48->pos(), QPoint(124, 348));
    EXPECT_EQ(PageUi(f).Label51->pos(), QPoint(294, 182));

    EXPECT_EQ(PageUi(f).Edit15->accessibleName(), "R1");
    EXPECT_EQ(PageUi(f).Edit16->accessibleName(), "R2");
    EXPECT_EQ(PageUi(f).Edit17->accessibleName(), "R Total");
    for (TEdit* edit : {PageUi(f).Edit15, PageUi(f).Edit16, PageUi(f).Edit17}) {
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0x18, 0x44, 0x8B));
        // The alignment holds vertical flags as well; the mask leaves the horizontal part to
        // compare.
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
    EXPECT_FALSE(PageUi(f).Edit15->isReadOnly());
    EXPECT_TRUE(PageUi(f).Edit17->isReadOnly());

    EXPECT_EQ(PageUi(f).RadioGroup4->title(), "Units");
    // The captions stand in the order of the enum at the top, and both unit groups have to agree
    // with it.
    for (int i = 0; i < 5; ++i) {
        const QString unit = QStringList{"mΩ", "Ω", "kΩ", "MΩ", "GΩ"}[i];
        EXPECT_EQ(PageUi(f).RadioGroup4->Item(i)->text(), unit);
        EXPECT_EQ(PageUi(f).RadioGroup5->Item(i)->text(), unit);
        // Five columns: every item on one row, inside the group.
        EXPECT_EQ(PageUi(f).RadioGroup4->Item(i)->y(), PageUi(f).RadioGroup4->Item(0)->y());
        EXPECT_TRUE(
            PageUi(f).RadioGroup4->rect().contains(PageUi(f).RadioGroup4->Item(i)->geometry()));
    }
    EXPECT_EQ(PageUi(f).RadioGroup4->ItemIndex(), 1);
    EXPECT_EQ(PageUi(f).RadioGroup6->title(), "Circuit type");
    EXPECT_EQ(PageUi(f).RadioGroup6->Item(1)->text(), "Parallel");
    EXPECT_EQ(PageUi(f).RadioGroup6->ItemIndex(), 0);
    EXPECT_EQ(PageUi(f).Button8->text(), "Calculate");

    EXPECT_EQ(PageUi(f).Image12->Picture().size(), QSize(250, 250));
    // Both pictures have the same size, so a comparison of their contents is needed to notice one
    // image used twice.
    EXPECT_NE(PageUi(f).Image12->Picture(), PageUi(f).Image20->Picture());
}

// The page's own order first, then the finder's controls as they read, top to
// bottom and left to right.
TEST_F(SeriesParallel, TabFollowsThePageOrder) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    // Keyboard focus belongs to the active window. Without this, focusWidget() could return null
    // and the key clicks below would have no receiver.
    QApplication::setActiveWindow(&f);
    auto& ui = PageUi(f);
    auto& find = Ui(*ui.FindGroup);
    ui.Edit15->setFocus();
    // The walk starts at Edit15. A radio group is a single stop at its chosen item: item 1 is Ω
    // and item 0 the series circuit. Edit17 comes before Edit16 although it stands lower on the
    // page.
    const QWidget* expected[] = {ui.RadioGroup4->Item(1),
                                 ui.Edit17,
                                 ui.Edit16,
                                 ui.RadioGroup5->Item(1),
                                 ui.RadioGroup6->Item(0),
                                 ui.Button8,
                                 find.TargetEdit,
                                 find.PartsBox,
                                 find.FindButton,
                                 find.SeriesBox,
                                 find.StockButton,
                                 find.FromEdit,
                                 find.ToEdit,
                                 find.ResultTable};
    for (const QWidget* next : expected) {
        // The key goes to whichever control has the focus now, so the loop follows the real chain
        // and one wrong link fails from there on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->accessibleName().toStdString();
    }
    // Within a group the arrow keys choose, and Tab then stops at the new choice.
    ui.Edit16->setFocus();
    QTest::keyClick(ui.Edit16, Qt::Key_Tab);
    // Right moves from Ω to kΩ and chooses it in the same step, so the stored unit changes without
    // a click or a space.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), ui.RadioGroup5->Item(kOhm));
    EXPECT_EQ(PageState(f).R2Unit, kOhm);
    // Enters the group once more from outside, because the stop must have moved from Ω to the new
    // choice.
    ui.Edit16->setFocus();
    QTest::keyClick(ui.Edit16, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ui.RadioGroup5->Item(kOhm));
}

// ---- the finder --------------------------------------------------------------

QString Cell(const QTreeWidget* table, int row, int column) {
    // topLevelItem gives null for a row that does not exist. The empty text returned then fails a
    // comparison and the test goes on without a crash.
    const QTreeWidgetItem* item = table->topLevelItem(row);
    return item ? item->text(column) : QString();
}

// The formulas of column 0 from top to bottom, so a position in the list is also the row in the
// table.
QStringList Networks(const QTreeWidget* table) {
    QStringList networks;
    for (int row = 0; row < table->topLevelItemCount(); ++row)
        networks << Cell(table, row, 0);
    return networks;
}

class Finder : public SeriesParallel {
  protected:
    // Goes through Form() at each call, so the tests need not keep the window or the group in a
    // variable.
    TFindGroup& Group() { return *PageUi(Form()).FindGroup; }
    auto& FindUi() { return Ui(Group()); }
    // Shows the page and finds `target` in `series` with up to `parts` parts.
    void Find(const char* target, int series = 3, int parts = 2) {
        Click(Ui(Form()).SpeedButton30);
        // In this box item 2 is E12, 3 is E24, 5 is E96 and 6 is E192. The parts box also counts
        // from 0, so its index is one less than the number of parts.
        FindUi().SeriesBox->setCurrentIndex(series);
        FindUi().PartsBox->setCurrentIndex(parts - 1);
        FindUi().TargetEdit->setText(target);
        Click(FindUi().FindButton);
        // The search may still be running when the click returns; the wait keeps handling events
        // until the first row arrives. A timeout leaves Find but not the test that called it, so
        // the callers check the rows themselves.
        QTRY_VERIFY_WITH_TIMEOUT(FindUi().ResultTable->topLevelItemCount() > 0, 60000);
    }
};

TEST_F(Finder, TheTableShowsNetworkValueErrorAndRangeInColumns) {
    Find("5k4321");
    const QTreeWidget* table = FindUi().ResultTable;
    EXPECT_EQ(FindUi().AnswerLabel->text(), "5.4321 kΩ · E24 · up to 2 parts");
    // Asserted, because the checks below read rows of the table directly.
    ASSERT_EQ(table->topLevelItemCount(), 10);
    EXPECT_EQ(FindUi().ColumnTitles[3]->text(), "At ±5 %");
    const QStringList first{Cell(table, 0, 0), Cell(table, 0, 1), Cell(table, 0, 2),
                            Cell(table, 0, 3)};
    EXPECT_EQ(first, (QStringList{"27 kΩ ‖ 6.8 kΩ", "5.432 kΩ", "-27.12 ppm", "5.16–5.7 kΩ"}));
    // 5.1 kΩ + 330 Ω is 5430 Ω, 2.1 Ω below 5432.1 or -0.039 %. That is above the limit for ppm,
    // so this row is written in percent while the first is in ppm.
    EXPECT_EQ(Cell(table, 2, 0), "5.1 kΩ + 330 Ω");
    EXPECT_EQ(Cell(table, 2, 2), "-0.039 %");
    for (int column = 1; column < 4; ++column)
        EXPECT_TRUE(table->topLevelItem(0)->textAlignment(column) & Qt::AlignRight) << column;
    // Numbers are never cut short: each fits its column with the cell's margins
    // (three pixels each side) and a little to spare.
    const QFontMetrics metrics(table->font());
    // Columns 1 to 3 hold the numbers; column 0 with the formula is not held to this. The 8 pixels
    // are the two margins of three and two to spare.
    for (int row = 0; row < table->topLevelItemCount(); ++row)
        for (int column = 1; column < 4; ++column)
            EXPECT_LE(metrics.horizontalAdvance(Cell(table, row, column)) + 8,
                      table->columnWidth(column))
                << Cell(table, row, column).toStdString();
    // Rows are whole: the view holds a whole number of them.
    EXPECT_EQ(table->viewport()->height() % table->visualItemRect(table->topLevelItem(0)).height(),
              0);
    EXPECT_GE(table->viewport()->height() / table->visualItemRect(table->topLevelItem(0)).height(),
              5);
    EXPECT_EQ(beeps, 0);
}

TEST_F(Finder, AnInputChangedAfterASearchMarksTheTableOutOfDate) {
    Find("5k4321");
    // Taken after a finished search, so the test compares with the colour really in use and does
    // not depend on a particular one.
    const QColor fresh = FindUi().ResultTable->palette().color(QPalette::Text);
    // Each entry changes one input and leaves the others alone, so a failure points at the input
    // whose change went unnoticed.
    const std::function<void()> changes[] = {
        [&] { FindUi().TargetEdit->setText("4k7"); },
        [&] { FindUi().SeriesBox->setCurrentIndex(5); },
        [&] { FindUi().PartsBox->setCurrentIndex(0); },
        [&] { FindUi().FromEdit->setText("10"); },
    };
    for (const auto& change : changes) {
        // Sets the inputs back and searches again, because the round before has left one of them
        // changed and the table marked.
        FindUi().TargetEdit->setText("5k4321");
        FindUi().SeriesBox->setCurrentIndex(3);
        FindUi().PartsBox->setCurrentIndex(1);
        FindUi().FromEdit->clear();
        Click(FindUi().FindButton);
        // Read without a wait: a search this small has to be answered by the time the click
        // returns.
        ASSERT_EQ(FindUi().AnswerLabel->text(), "5.4321 kΩ · E24 · up to 2 parts");
        change();
        // The old answer stays readable behind the prefix, so the rows left in the table still say
        // which question they belong to.
        EXPECT_EQ(FindUi().AnswerLabel->text(), "Out of date: 5.4321 kΩ · E24 · up to 2 parts");
        EXPECT_NE(FindUi().ResultTable->palette().color(QPalette::Text), fresh);
        EXPECT_EQ(FindUi().ResultTable->topLevelItemCount(), 10); // still there to read
    }
    // From still holds the 10 of the last change, so this answer has another text, and just the
    // missing prefix and the colour are checked.
    Click(FindUi().FindButton);
    EXPECT_EQ(FindUi().ResultTable->palette().color(QPalette::Text), fresh);
    EXPECT_FALSE(FindUi().AnswerLabel->text().startsWith("Out of date"));
}

TEST_F(Finder, EnterOrADoubleClickAppliesARowAndMovingThroughRowsDoesNot) {
    Find("5k4321");
    auto& ui = PageUi(Form());
    QTreeWidget* table = FindUi().ResultTable;
    QApplication::setActiveWindow(&Form());
    table->setFocus(Qt::TabFocusReason);
    // Focus puts the table on row 0, and the keys then lead to rows 1, 2, 1 and 2. The fields must
    // keep their 0 through all four moves.
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Up);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 2);
    EXPECT_EQ(ui.Edit15->text(), "0");
    EXPECT_EQ(ui.Edit17->text(), "0");

    // Applies row 2, 5.1 kΩ + 330 Ω. Each part goes into its field with a unit of its own, the
    // circuit type follows the formula, and the total appears without a press of Button8.
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(ui.Edit15->text(), "5.1");
    EXPECT_EQ(ui.Edit16->text(), "330");
    EXPECT_EQ(PageState(Form()).R1Unit, kOhm);
    EXPECT_EQ(PageState(Form()).R2Unit, Ohm);
    EXPECT_TRUE(PageState(Form()).SeriesMode);
    EXPECT_EQ(ui.Edit17->text(), "5.43 kΩ");

    // The rectangle is in the coordinates of the viewport, so the mouse events below are sent
    // there and not to the table itself.
    const QRect first = table->visualItemRect(table->topLevelItem(0));
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    EXPECT_EQ(ui.Edit15->text(), "5.1"); // one click only chooses the row
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    EXPECT_EQ(ui.Edit15->text(), "27");
    EXPECT_EQ(ui.Edit16->text(), "6.8");
    EXPECT_EQ(PageState(Form()).R1Unit, kOhm);
    // The row before was a series circuit and this one is parallel, so applying it has to switch
    // the circuit type as well.
    EXPECT_EQ(ui.RadioGroup6->ItemIndex(), 1);
    EXPECT_EQ(ui.Edit17->text(), "5.432 kΩ");
}

// Tab to the target, type, Enter finds, Down goes to the first answer and
// Enter takes it: no mouse needed.
TEST_F(Finder, TheKeyboardAloneFindsAndApplies) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    QApplication::setActiveWindow(&f);
    auto& ui = PageUi(f);
    ui.Button8->setFocus();
    // Tab leads from the last control of the calculator to the first of the finder, as in the tab
    // order test.
    QTest::keyClick(ui.Button8, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), FindUi().TargetEdit);
    QTest::keyClicks(FindUi().TargetEdit, "5k4321");
    QTest::keyClick(FindUi().TargetEdit, Qt::Key_Return);
    // Down in the target field moves the focus into the table, on its first row.
    QTest::keyClick(FindUi().TargetEdit, Qt::Key_Down);
    EXPECT_EQ(ui.Edit15->text(), "0"); // going into the table chose nothing
    // Sent to the control that has the focus, which must be the table by now; in the target field
    // the same key would start another search.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ui.Edit15->text(), "27");
    EXPECT_EQ(ui.Edit16->text(), "6.8");
    EXPECT_EQ(ui.Edit17->text(), "5.432 kΩ");
}

TEST_F(Finder, AThreePartRowIsCopiedWithANoteAndCtrlCCopiesAnyRow) {
    Find("4321", 5, 3); // E96, up to three parts
    auto& ui = PageUi(Form());
    QTreeWidget* table = FindUi().ResultTable;
    // Both values are in E96 and add up to 4321 exactly, so the error carries no sign.
    EXPECT_EQ(Cell(table, 0, 0), "4.32 kΩ + 1 Ω");
    EXPECT_EQ(Cell(table, 0, 2), "0.00 ppm");
    const QStringList networks = Networks(table);
    // Finds the first row of three parts: a formula with a bracket, with two plus signs or with
    // two ‖. indexOf matches a pattern against the whole text, hence the .* at both ends.
    const int row =
        static_cast<int>(networks.indexOf(QRegularExpression(".*\\).*|.* \\+ .* \\+ .*|.*‖.*‖.*")));
    ASSERT_GE(row, 0) << networks.join('\n').toStdString();
    QApplication::setActiveWindow(&Form());
    table->setFocus();
    table->setCurrentItem(table->topLevelItem(row));
    QTest::keyClick(table, Qt::Key_Return);
    // R1 and R2 have room for two parts, so this row leaves them as they were. Its formula goes to
    // the clipboard, and the note says why.
    EXPECT_EQ(ui.Edit15->text(), "0");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), networks[row]);
    EXPECT_EQ(FindUi().NoteLabel->text(), "3 parts do not fit R1 and R2: the formula is copied");

    table->setCurrentItem(table->topLevelItem(0));
    // Ctrl+C copies the row instead of applying it, even one of two parts that would fit the
    // fields. The four cells are joined by tabs, so they paste into separate columns.
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        QStringList({Cell(table, 0, 0), Cell(table, 0, 1), Cell(table, 0, 2), Cell(table, 0, 3)})
            .join('\t'));
    EXPECT_EQ(ui.Edit15->text(), "0");
}

TEST_F(Finder, SearchesRunAsideAndANewSearchReplacesTheOld) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = FindUi();
    ui.SeriesBox->setCurrentIndex(5); // E96
    ui.PartsBox->setCurrentIndex(3);  // 4 parts
    ui.TargetEdit->setText("4321");
    Click(ui.FindButton);
    // Relies on four parts of E96 taking longer than the click. Until the answer comes, the line
    // says so and the table is empty.
    EXPECT_TRUE(ui.AnswerLabel->text().startsWith("Searching…"));
    EXPECT_EQ(ui.ResultTable->topLevelItemCount(), 0);
    // Replaced before it ends: its results never show.
    ui.PartsBox->setCurrentIndex(0);
    Click(ui.FindButton);
    // One part of E96 is a short search, read here without a wait. 4.32 kΩ is the nearest value, 1
    // Ω below 4321 or -0.023 %.
    EXPECT_EQ(Cell(ui.ResultTable, 0, 0), "4.32 kΩ");
    EXPECT_EQ(Cell(ui.ResultTable, 0, 2), "-0.023 %");
    // Searches replaced one after the other: the last answers.
    ui.SeriesBox->setCurrentIndex(6);
    ui.PartsBox->setCurrentIndex(3);
    // Each click starts a search of four parts from E192 and gives up the one before, so only the
    // answer for 5k4321 may reach the table.
    for (const char* target : {"3.3", "9.99G", "0.2m", "5k4321"}) {
        ui.TargetEdit->setText(target);
        Click(ui.FindButton);
    }
    // The table is polled because the search ends in its own time; the line is read after that.
    QTRY_COMPARE_WITH_TIMEOUT(ui.ResultTable->topLevelItemCount(), 10, 30000);
    QTest::qWait(200); // room for a replaced search to answer, were it to
    EXPECT_EQ(ui.AnswerLabel->text(), "5.4321 kΩ · E192 · up to 4 parts");
    EXPECT_EQ(Cell(ui.ResultTable, 0, 2), "0.00 ppm");
}

TEST_F(Finder, TargetsAndRangesThatCannotBeSearchedAreRefusedOnTheLine) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = FindUi();
    // k belongs to the notation of resistances and passes the filter, while x is refused with a
    // beep.
    Type(ui.TargetEdit, "4k7x");
    EXPECT_EQ(ui.TargetEdit->text(), "4k7");
    EXPECT_EQ(beeps, 1);
    // Rows differ in the first thing found wrong. E192 steps from 1.11 to 1.13, so nothing lies
    // between 1.115 and 1.125. From 1 mΩ to 1000 GΩ are fifteen decades, 192 * 15 + 1 = 2881
    // values and thus over the limit.
    const struct {
        const char *target, *from, *to, *line;
    } cases[] = {
        {"4kk7", "", "", "The target is no resistance"},
        {"1e20", "", "", "The target must lie between 0.1 mΩ and 10000 GΩ"},
        {"1e-300", "", "", "The target must lie between 0.1 mΩ and 10000 GΩ"},
        {"50", "1k", "10", "From lies above To"},
        {"50", "x", "", "From must be a resistance from 1 mΩ to 1000 GΩ"},
        {"50", "", "2000G", "To must be a resistance from 1 mΩ to 1000 GΩ"},
        {"50", "1.115", "1.125", "No values lie between From and To"},
        {"50", "1m", "1000G", "More than 2500 values: narrow From and To"},
    };
    ui.SeriesBox->setCurrentIndex(6); // E192
    for (const auto& c : cases) {
        // The filter does not see these texts, so the checks behind the button have to catch what
        // typing would have kept out, such as the x in From.
        ui.TargetEdit->setText(c.target);
        ui.FromEdit->setText(c.from);
        ui.ToEdit->setText(c.to);
        Click(ui.FindButton);
        EXPECT_EQ(ui.AnswerLabel->text(), QString::fromUtf8(c.line)) << c.target;
        EXPECT_EQ(ui.ResultTable->topLevelItemCount(), 0);
    }
    // One beep for the x typed at the start and one for each refused search, nine together.
    EXPECT_EQ(beeps, 1 + static_cast<int>(std::size(cases)));
    EXPECT_EQ(PageUi(f).Edit15->text(), "0"); // nothing else moves

    // A range narrows the series, and the line says so.
    ui.SeriesBox->setCurrentIndex(2); // E12
    ui.PartsBox->setCurrentIndex(0);
    ui.TargetEdit->setText("50");
    ui.FromEdit->setText("10");
    ui.ToEdit->setText("39");
    Click(ui.FindButton);
    // The range stands beside the series, and the unit is written once because both ends share it.
    EXPECT_EQ(ui.AnswerLabel->text(), "50 Ω · E12 10–39 Ω · 1 part");
    // 47 Ω and 56 Ω would be nearer to 50 but lie outside the range, so its upper end wins.
    EXPECT_EQ(Cell(ui.ResultTable, 0, 0), "39 Ω");
}

TEST_F(Finder, AStockListIsUsedUntilASeriesIsChosenAndABadOneChangesNothing) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = FindUi();
    // Puts a file into the test's home folder and returns its path. The file is closed when the
    // lambda ends, so its text is on disk before the page opens it.
    const auto write = [&](const char* name, const char* text) {
        const QString path = home.path() + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    };
    // Filling the table writes the first three files. missing.txt is not written at all, and the
    // last row names the folder itself.
    const struct {
        QString path;
        QString message;
    } bad[] = {
        {write("stock.txt", "10k\nten k\n"), "stock.txt:2: 'ten k' is not a resistance"},
        {write("huge.txt", "# drawer 2\n2000G\n"),
         "huge.txt:2: '2000G' is beyond the values of parts (1 mΩ to 1000 GΩ)"},
        {write("empty.txt", "# nothing yet\n\n"), "empty.txt holds no values"},
        {home.path() + "/missing.txt", "missing.txt: no such file"},
        {home.path(), QFileInfo(home.path()).fileName() + ": is a folder, not a file"},
    };
    for (const auto& c : bad) {
        messages.clear();
        // Stands for the path the user picks, so it has to be set before the click that opens the
        // dialog.
        dialogAnswer = c.path;
        Click(ui.StockButton);
        ASSERT_EQ(messages.size(), 1u) << c.path.toStdString();
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].caption, "Stock list");
        // The seven entries are the standard series. A refused file adds none and leaves the
        // choice at E24.
        EXPECT_EQ(ui.SeriesBox->count(), 7);
        EXPECT_EQ(ui.SeriesBox->currentText(), "E24");
    }

    messages.clear();
    dialogAnswer = write("mine.txt", "# drawer 3\n1k\n2k2\n\n4R7\n");
    Click(ui.StockButton);
    EXPECT_TRUE(messages.empty());
    // A usable list is chosen at once, so the next search takes its values without another step.
    EXPECT_EQ(ui.SeriesBox->currentText(), "Stock: mine.txt");
    ui.TargetEdit->setText("3k2");
    Click(ui.FindButton);
    EXPECT_EQ(ui.AnswerLabel->text(), "3.2 kΩ · mine.txt · up to 2 parts");
    // The file holds 1 kΩ, 2.2 kΩ and 4.7 Ω, and the first two add up to the 3.2 kΩ asked for.
    EXPECT_EQ(Cell(ui.ResultTable, 0, 0), "2.2 kΩ + 1 kΩ");
    EXPECT_EQ(ui.ColumnTitles[3]->text(), "At ±5 %");

    // Back to a series: the stock stays one choice away.
    ui.SeriesBox->setCurrentIndex(3);
    Click(ui.FindButton);
    EXPECT_EQ(ui.AnswerLabel->text(), "3.2 kΩ · E24 · up to 2 parts");
    // Seven series and the stock list, which stays in the box after another entry is chosen.
    EXPECT_EQ(ui.SeriesBox->count(), 8);
    // A cancelled dialog changes nothing.
    dialogAnswer.clear();
    Click(ui.StockButton);
    EXPECT_EQ(ui.SeriesBox->currentText(), "E24");
}

TEST_F(Finder, TheGroupSitsBelowTheOldControlsWithItsOwnInsideItsFrame) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = PageUi(f);
    TFindGroup* group = ui.FindGroup;
    EXPECT_EQ(group->parentWidget(), Ui(f).Panel4);
    EXPECT_EQ(group->title(), "Find");
    EXPECT_TRUE(Ui(f).Panel4->rect().contains(group->geometry()));
    // The casts give the list one element type; the controls are of different classes, and the
    // loop could not deduce a type from them.
    for (QWidget* old : {static_cast<QWidget*>(ui.Image20), static_cast<QWidget*>(ui.RadioGroup6),
                         static_cast<QWidget*>(ui.RadioGroup5), static_cast<QWidget*>(ui.Button8)})
        EXPECT_FALSE(group->geometry().intersects(old->geometry()))
            << old->accessibleName().toStdString();
    // Inside the frame: below the title, within the sides.
    QStyleOptionGroupBox option;
    // Takes the size, the font and the state from the group. The title and the parts wanted are
    // set by hand, because the style works out where the frame starts from them.
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxFrame, group);
    for (QWidget* control : group->TabChain()) {
        EXPECT_FALSE(control->accessibleName().isEmpty());
        // One pixel in on each side, so a control may not even touch the line of the frame. Both
        // rectangles are in the group's coordinates, which holds as long as the controls are its
        // direct children.
        EXPECT_TRUE(frame.adjusted(1, 1, -1, -1).contains(control->geometry()))
            << control->accessibleName().toStdString();
    }
}

// Enter on a focused button presses it, here and on every page.
TEST_F(Finder, EnterPressesTheFocusedButton) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    QApplication::setActiveWindow(&f);
    FindUi().TargetEdit->setText("5k4321");
    FindUi().FindButton->setFocus();
    // Return on the button must do the same as a click and fill the table.
    QTest::keyClick(FindUi().FindButton, Qt::Key_Return);
    EXPECT_EQ(FindUi().ResultTable->topLevelItemCount(), 10);
    PageUi(f).Edit15->setText("100");
    PageUi(f).Button8->setFocus();
    // Qt knows the Enter of the keypad as a key apart from Return, so it is tried as well.
    QTest::keyClick(PageUi(f).Button8, Qt::Key_Enter, Qt::KeypadModifier);
    // Edit16 still holds 0 and the circuit is in series, so the total is R1 alone.
    EXPECT_EQ(PageUi(f).Edit17->text(), "100 Ω");
    Ui(f).SpeedButton31->setFocus();
    QTest::keyClick(Ui(f).SpeedButton31, Qt::Key_Return);
    EXPECT_FALSE(Page(f).isVisible()); // Help / About shows instead
}

} // namespace

namespace {

// Pixels of the focus ring's blue in a control as it is drawn.
int RingPixels(QWidget* control) {
    // grab() draws the control into a picture as it looks at this moment, so the result depends on
    // where the focus is. Only exact matches of the colour count; a pixel blended with its
    // surroundings does not.
    const QImage shown = control->grab().toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixel(x, y) == qRgb(0x0A, 0x50, 0xC8);
    return count;
}

// Every kind of control shows where the focus is, the navigation bar's
// buttons included.
TEST_F(Finder, TheFocusShowsOnEveryKindOfControl) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    QApplication::setActiveWindow(&f);
    FindUi().TargetEdit->setText("5k4321");
    // Gives the table rows, so that it is drawn with contents when its turn comes.
    Click(FindUi().FindButton);
    QWidget* const controls[] = {Ui(f).SpeedButton30, PageUi(f).Edit15,
                                 PageUi(f).Edit17,    PageUi(f).RadioGroup4->Item(1),
                                 PageUi(f).Button8,   FindUi().SeriesBox,
                                 FindUi().FindButton, FindUi().ResultTable};
    for (QWidget* control : controls) {
        // The reason says that the focus came by the keyboard, as it does with Tab.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << control->accessibleName().toStdString();
        // Counted before the focus moves on, because the same control is drawn again without it
        // below.
        const int focused = RingPixels(control);
        PageUi(f).Image12->setFocus(); // a picture takes no focus: move it to the window
        f.setFocus();
        // A ring one pixel wide covers about the height of the control on each side, so twice the
        // height is the least to expect. The zero on the next line shows that this blue comes from
        // the focus and not from the control's own drawing.
        EXPECT_GE(focused, 2 * control->height()) << control->accessibleName().toStdString();
        EXPECT_EQ(RingPixels(control), 0) << control->accessibleName().toStdString();
    }
}

} // namespace
