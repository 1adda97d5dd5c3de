// The Series / Parallel page in the window: totals, the key filter, failures.
#include "seriesparallel/SeriesParallelPage.h"
#include "../support/UiTest.h"

#include "foundation/core/NumberText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

// Readable failures for texts with Ω.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

TSeriesParallelPage& Page(TForm3& f) {
    return Panel4(f);
}
auto& PageUi(TForm3& f) {
    return Ui(Page(f));
}
auto& PageState(TForm3& f) {
    return State(Page(f));
}

enum { mOhm, Ohm, kOhm, MOhm, GOhm };

struct TotalCase {
    const char* r1;
    int unit1;
    const char* r2;
    int unit2;
    bool series;
    const char* total;
    char separator = '.';
};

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
        PageUi(f).Edit15->setText(QString::fromUtf8(r1));
        PageUi(f).Edit16->setText(QString::fromUtf8(r2));
        PageUi(f).RadioGroup4->SetItemIndex(unit1);
        PageUi(f).RadioGroup5->SetItemIndex(unit2);
        PageUi(f).RadioGroup6->SetItemIndex(series ? 0 : 1);
        Click(PageUi(f).Button8);
    }
};

TEST_F(SeriesParallel, CalculateShowsTheTotalWithItsUnit) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    for (const TotalCase& c : kTotals) {
        SetDecimalSeparatorForTesting(QChar(c.separator));
        PageUi(f).Edit17->setText(QStringLiteral("stale"));
        Calculate(f, c.r1, c.unit1, c.r2, c.unit2, c.series);
        EXPECT_EQ(PageUi(f).Edit17->text(), QString::fromUtf8(c.total))
            << c.r1 << " [" << c.unit1 << "] " << (c.series ? "+ " : "|| ") << c.r2 << " ["
            << c.unit2 << "] sep " << c.separator;
    }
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
    EXPECT_EQ(PageState(f).R1Unit, kOhm);
    EXPECT_EQ(PageState(f).R2Unit, MOhm);
    EXPECT_FALSE(PageState(f).SeriesMode);
    EXPECT_EQ(PageUi(f).Edit17->text(), "150 Ω");

    Click(PageUi(f).Button8);
    EXPECT_EQ(PageUi(f).Edit17->text(), "6.999 kΩ"); // 7 kΩ ∥ 50 MΩ
    Click(PageUi(f).RadioGroup6->Item(0));
    EXPECT_TRUE(PageState(f).SeriesMode);
    Click(PageUi(f).Button8);
    EXPECT_EQ(PageUi(f).Edit17->text(), "50.007 MΩ");
}

TEST_F(SeriesParallel, OverflowIsReportedAndTheTotalKept) {
    TForm3& f = Form();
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
        Calculate(f, "100", Ohm, "50", Ohm, true);
        ASSERT_EQ(PageUi(f).Edit17->text(), "150 Ω");
        errorReports.clear();
        Calculate(f, c.r1, c.unit1, c.r2, Ohm, c.series);
        EXPECT_EQ(errorReports, QStringList{"Floating point overflow."}) << c.r1 << " " << c.r2;
        EXPECT_EQ(PageUi(f).Edit17->text(), "150 Ω") << c.r1 << " " << c.r2;
    }
    EXPECT_TRUE(messages.empty());
}

// A key press with the text Qt on X11 attaches to it (Delete comes with "\x7f").
void PressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QString text = key == Qt::Key_Delete ? QStringLiteral("\x7f")
                         : key == Qt::Key_5    ? QStringLiteral("5")
                                               : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(control, &press);
}

TEST_F(SeriesParallel, EditsTakeOnlyDigitsAndPoints) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    Type(PageUi(f).Edit15, "4a.,-7 \r\bZ.");
    EXPECT_EQ(PageUi(f).Edit15->text(), "04.7.");
    EXPECT_EQ(beeps, 7);

    Type(PageUi(f).Edit16, "12");
    PageUi(f).Edit16->setCursorPosition(0);
    PressKey(PageUi(f).Edit16, Qt::Key_Delete); // keys without a character are not filtered
    PressKey(PageUi(f).Edit16, Qt::Key_End);
    EXPECT_EQ(PageUi(f).Edit16->text(), "12");
    EXPECT_EQ(PageUi(f).Edit16->cursorPosition(), 2);
    EXPECT_EQ(beeps, 7);

    Type(PageUi(f).Edit17, "x5"); // the total beeps for letters too, and takes nothing
    EXPECT_EQ(PageUi(f).Edit17->text(), "0");
    EXPECT_EQ(beeps, 8);

    Click(PageUi(f).Button8);
    EXPECT_EQ(PageUi(f).Edit17->text(), "Error"); // "04.7." does not read
}

TEST_F(SeriesParallel, DeleteRemovesCharactersWithoutABeep) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    PageUi(f).Edit15->setText("");
    Type(PageUi(f).Edit15, "123");
    PressKey(PageUi(f).Edit15, Qt::Key_Home);
    PressKey(PageUi(f).Edit15, Qt::Key_Delete);
    EXPECT_EQ(PageUi(f).Edit15->text(), "23");
    PressKey(PageUi(f).Edit15, Qt::Key_5, Qt::AltModifier); // Alt+5 types nothing
    EXPECT_EQ(PageUi(f).Edit15->text(), "23");
    EXPECT_EQ(State(f).SmdCodeEntry.SmdCode, "123");
    EXPECT_EQ(beeps, 0);

    PageUi(f).Edit15->selectAll();
    PressKey(PageUi(f).Edit15, Qt::Key_Delete);
    EXPECT_EQ(PageUi(f).Edit15->text(), "");
    Click(PageUi(f).Button8);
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
    Type(PageUi(f).Edit15, "\b");
    EXPECT_EQ(PageUi(f).Edit15->text(), "4");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(State(f).SmdCodeEntry.SmdCode, "");
}

TEST_F(SeriesParallel, ControlsSitWhereTheyBelong) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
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
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
    EXPECT_FALSE(PageUi(f).Edit15->isReadOnly());
    EXPECT_TRUE(PageUi(f).Edit17->isReadOnly());

    EXPECT_EQ(PageUi(f).RadioGroup4->title(), "Units");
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
    EXPECT_NE(PageUi(f).Image12->Picture(), PageUi(f).Image20->Picture());
}

TEST_F(SeriesParallel, TabFollowsThePageOrder) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    QApplication::setActiveWindow(&f);
    PageUi(f).Edit15->setFocus();
    const QWidget* expected[] = {PageUi(f).RadioGroup4->Item(1),
                                 PageUi(f).Edit17,
                                 PageUi(f).Edit16,
                                 PageUi(f).RadioGroup5->Item(1),
                                 PageUi(f).RadioGroup6->Item(0),
                                 PageUi(f).Button8};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->accessibleName().toStdString();
    }
    // Within a group the arrow keys choose, and Tab then stops at the new choice.
    PageUi(f).Edit16->setFocus();
    QTest::keyClick(PageUi(f).Edit16, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), PageUi(f).RadioGroup5->Item(kOhm));
    EXPECT_EQ(PageState(f).R2Unit, kOhm);
    PageUi(f).Edit16->setFocus();
    QTest::keyClick(PageUi(f).Edit16, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), PageUi(f).RadioGroup5->Item(kOhm));
}

// ---- the finder --------------------------------------------------------------

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

TEST_F(SeriesParallel, FindListsTheBestAndATwoPartChoiceFillsR1AndR2) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = PageUi(f);
    EXPECT_EQ(ui.SeriesGroup->Item(ui.SeriesGroup->ItemIndex())->text(), "E24");
    EXPECT_EQ(ui.PartsGroup->ItemIndex() + 1, 2);
    Type(ui.TargetEdit, "5k4321\r"); // Enter finds, as the button does
    const QStringList lines = Lines(ui.ResultList);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "27 kΩ ‖ 6.8 kΩ  -0.00271 %");
    EXPECT_EQ(lines[2], "5.1 kΩ + 330 Ω  -0.0387 %");

    ui.ResultList->setCurrentRow(0);
    EXPECT_EQ(ui.Edit15->text(), "27");
    EXPECT_EQ(ui.Edit16->text(), "6.8");
    EXPECT_EQ(PageState(f).R1Unit, kOhm);
    EXPECT_EQ(PageState(f).R2Unit, kOhm);
    EXPECT_EQ(ui.RadioGroup6->ItemIndex(), 1);
    EXPECT_EQ(ui.Edit17->text(), "5.432 kΩ");
    ui.ResultList->setCurrentRow(2);
    EXPECT_EQ(ui.Edit15->text(), "5.1");
    EXPECT_EQ(ui.Edit16->text(), "330");
    EXPECT_EQ(PageState(f).R2Unit, Ohm);
    EXPECT_TRUE(PageState(f).SeriesMode);
    EXPECT_EQ(ui.RadioGroup6->ItemIndex(), 0);
    EXPECT_EQ(ui.Edit17->text(), "5.43 kΩ");
    EXPECT_EQ(beeps, 0);
}

TEST_F(SeriesParallel, LongSearchesRunAsideAndANewSearchReplacesTheOld) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = PageUi(f);
    ui.SeriesGroup->SetItemIndex(5); // E96
    ui.PartsGroup->SetItemIndex(3);  // 4 parts
    ui.TargetEdit->setText("4321");
    Click(ui.FindButton);
    EXPECT_EQ(Lines(ui.ResultList), QStringList{"Searching…"});
    // Replaced before it ends: its results never show.
    ui.PartsGroup->SetItemIndex(0);
    Click(ui.FindButton);
    EXPECT_EQ(Lines(ui.ResultList).value(0), "4.32 kΩ  -0.0231 %");
    ui.PartsGroup->SetItemIndex(2);
    Click(ui.FindButton);
    QTRY_COMPARE_WITH_TIMEOUT(ui.ResultList->count(), 10, 60000);
    QTest::qWait(200); // room for the replaced search to answer, were it to
    const QStringList lines = Lines(ui.ResultList);
    EXPECT_EQ(lines[0], "4.32 kΩ + 1 Ω  0 %");
    // A network of three shows in the list only.
    ui.Edit15->setText("1");
    const int row = static_cast<int>(lines.indexOf(QRegularExpression(".*\\).*|.* \\+ .* \\+ .*")));
    ASSERT_GE(row, 0);
    ui.ResultList->setCurrentRow(row);
    EXPECT_EQ(ui.Edit15->text(), "1");
}

TEST_F(SeriesParallel, TheTargetTakesTypedValuesOnly) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = PageUi(f);
    Type(ui.TargetEdit, "4k7x");
    EXPECT_EQ(ui.TargetEdit->text(), "4k7");
    EXPECT_EQ(beeps, 1);
    ui.TargetEdit->setText("4kk7");
    Click(ui.FindButton);
    EXPECT_EQ(Lines(ui.ResultList), QStringList{"The target is no resistance"});
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(ui.Edit15->text(), "0"); // nothing else moves
}

TEST_F(SeriesParallel, FarTargetsAreRefusedAndNoSearchWaitsBehindAnother) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = PageUi(f);
    ui.SeriesGroup->SetItemIndex(6); // E192
    ui.PartsGroup->SetItemIndex(3);  // 4 parts
    for (const char* target : {"1e20", "100000G", "1e-300"}) {
        ui.TargetEdit->setText(target);
        Click(ui.FindButton);
        EXPECT_EQ(Lines(ui.ResultList),
                  QStringList{"The target must lie between 0.1 mΩ and 10000 GΩ"});
    }
    EXPECT_EQ(beeps, 3);
    // Searches replaced one after the other: the last answers.
    for (const char* target : {"3.3", "9.99G", "0.2m", "5k4321"}) {
        ui.TargetEdit->setText(target);
        Click(ui.FindButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ui.ResultList->count(), 10, 20000);
    EXPECT_TRUE(Lines(ui.ResultList)[0].endsWith("  0 %")) << Lines(ui.ResultList)[0].toStdString();
}

TEST_F(SeriesParallel, TheFindGroupSitsBelowAndTabsAfterTheOldControls) {
    TForm3& f = Form();
    Click(Ui(f).SpeedButton30);
    auto& ui = PageUi(f);
    EXPECT_EQ(ui.FindGroup->parentWidget(), Ui(f).Panel4);
    EXPECT_EQ(ui.FindGroup->title(), "Find");
    EXPECT_TRUE(ui.FindGroup->parentWidget()->rect().contains(ui.FindGroup->geometry()));
    for (QWidget* old : {static_cast<QWidget*>(ui.Image20), static_cast<QWidget*>(ui.RadioGroup6),
                         static_cast<QWidget*>(ui.RadioGroup5), static_cast<QWidget*>(ui.Button8)})
        EXPECT_FALSE(ui.FindGroup->geometry().intersects(old->geometry()))
            << old->accessibleName().toStdString();
    const std::pair<QWidget*, const char*> names[] = {{ui.TargetEdit, "Target"},
                                                      {ui.SeriesGroup, "Series"},
                                                      {ui.PartsGroup, "Parts"},
                                                      {ui.FindButton, "Find"},
                                                      {ui.ResultList, "Results"}};
    for (const auto& [control, name] : names) {
        EXPECT_EQ(control->accessibleName(), name);
        EXPECT_TRUE(ui.FindGroup->rect().contains(control->geometry())) << name;
    }
    // At least five lines of results show.
    EXPECT_GE(ui.ResultList->viewport()->height(), 5 * ui.ResultList->fontMetrics().height());

    QApplication::setActiveWindow(&f);
    ui.Button8->setFocus();
    const QWidget* expected[] = {ui.TargetEdit, ui.SeriesGroup->Item(3), ui.PartsGroup->Item(1),
                                 ui.FindButton, ui.ResultList};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->accessibleName().toStdString();
    }
}

} // namespace
