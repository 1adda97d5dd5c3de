/*
 * Lays out the Series / Parallel page and answers its controls. The radio groups' OnClick handlers
 * copy each choice into state, and Button8Click works from that copy and from the texts of Edit15
 * and Edit16, so a changed choice reaches the total only at the next calculation. A network chosen
 * in the finder takes the same road: TakeNetwork writes it into the controls and then runs
 * Button8Click. The starting choices are set before the handlers are attached, so they must agree
 * with the defaults in TState.
 */
#include "seriesparallel/SeriesParallelPage.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/ResistanceText.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/ResultField.h"
#include "foundation/widgets/StoredPicture.h"
#include "seriesparallel/FindGroup.h"
#include "seriesparallel/core/Total.h"

#include <QAbstractButton>

#include <vector>

namespace {

// The items are added in the order of OhmUnits, so an item's index is also the unit's index; the
// click handlers and TakeNetwork use one for the other without a table.
TRadioGroup* UnitChooser(QWidget* page, int left, int top, const QString& name) {
    QStringList units;
    for (std::size_t unit = 0; unit < OhmUnits.size(); ++unit)
        units << UnitSymbol(unit);
    auto* group = new TRadioGroup(page, QStringLiteral("Units"), units, CalibriFont(16),
                                  static_cast<int>(OhmUnits.size()));
    group->SetItemIndex(ouOhm);
    Place(group, left, top, 282, 58, name);
    return group;
}

} // namespace

TSeriesParallelPage::TSeriesParallelPage(QWidget* window) : TPanel(window, qRgb(0xDA, 0xDA, 0xDA)) {
    setAccessibleName(QStringLiteral("Series / Parallel"));
    const QFont font = CalibriFont(16);

    ui.Image12 = new TImage(this);
    ui.Image12->SetPicture(StoredPicture(QStringLiteral("series")));
    Place(ui.Image12, 21, 57, 250, 250, QStringLiteral("Series circuit"));
    ui.Image20 = new TImage(this);
    ui.Image20->SetPicture(StoredPicture(QStringLiteral("parallel")));
    Place(ui.Image20, 21, 373, 250, 250, QStringLiteral("Parallel circuit"));

    ui.Label47 = new TLabel(this, QStringLiteral("Series"), font, 124, 32);
    ui.Label48 = new TLabel(this, QStringLiteral("Parallel"), font, 124, 348);
    ui.Label49 = new TLabel(this, QStringLiteral("R1"), font, 294, 32);
    ui.Label50 = new TLabel(this, QStringLiteral("R2"), font, 294, 110);
    ui.Label51 = new TLabel(this, QStringLiteral("R Total"), font, 294, 182);

    const QString zero = QStringLiteral("0");
    ui.Edit15 = NumberField(this, QStringLiteral("R1"), zero, QRect(294, 55, 107, 27));
    ui.Edit16 = NumberField(this, QStringLiteral("R2"), zero, QRect(294, 135, 107, 27));
    ui.Edit17 = ResultField(this, QStringLiteral("R Total"), zero, QRect(294, 207, 107, 27));
    for (TEdit* edit : {ui.Edit15, ui.Edit16, ui.Edit17})
        edit->OnKeyPress = [this](QChar& key) { Edit15KeyPress(key); };

    ui.RadioGroup4 = UnitChooser(this, 407, 32, QStringLiteral("R1 Units"));
    ui.RadioGroup4->OnClick = [this] { RadioGroup4Click(); };
    ui.RadioGroup5 = UnitChooser(this, 407, 112, QStringLiteral("R2 Units"));
    ui.RadioGroup5->OnClick = [this] { RadioGroup5Click(); };

    ui.Button8 = new TButton(this, QStringLiteral("Calculate"), font);
    Place(ui.Button8, 427, 197, 121, 48, QStringLiteral("Calculate"));
    ui.Button8->OnClick = [this] { Button8Click(); };

    ui.RadioGroup6 = new TRadioGroup(this, QStringLiteral("Circuit type"),
                                     {QStringLiteral("Series"), QStringLiteral("Parallel")}, font);
    ui.RadioGroup6->SetItemIndex(0);
    Place(ui.RadioGroup6, 294, 270, 89, 125, QStringLiteral("Circuit type"));
    ui.RadioGroup6->OnClick = [this] { RadioGroup6Click(); };

    // A group takes the focus on its chosen item, so its items join the chain.
    std::vector<QWidget*> chain = {ui.Edit15};
    auto addGroup = [&chain](TRadioGroup* group) {
        for (QAbstractButton* item : group->findChildren<QAbstractButton*>())
            chain.push_back(item);
    };
    // The order of these calls is the order of Tab: R1, its units, the total, R2, its units, the
    // circuit type, "Calculate".
    addGroup(ui.RadioGroup4);
    chain.insert(chain.end(), {ui.Edit17, ui.Edit16});
    addGroup(ui.RadioGroup5);
    addGroup(ui.RadioGroup6);
    chain.push_back(ui.Button8);

    // The finder, in the free lower right; its controls follow the old ones.
    ui.FindGroup = new TFindGroup(this);
    Place(ui.FindGroup, 294, 400, 406, 322, QStringLiteral("Find"));
    ui.FindGroup->OnApply = [this](const TNetwork& network) { TakeNetwork(network); };
    for (QWidget* control : ui.FindGroup->TabChain())
        chain.push_back(control);
    // Each call only places the second widget after the first, so the pairs must run from the
    // front: for a, b, c first (a, b), then (b, c).
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// A network of one or two parts found by the finder: its values with their
// units and its circuit type, then the total as "Calculate" gives it.
void TSeriesParallelPage::TakeNetwork(const TNetwork& network) {
    // The first value is read unchecked, so the network must have at least one part; values after
    // the second are not looked at.
    const std::vector<double> parts = network.PartValues();
    const auto fill = [](TEdit* edit, TRadioGroup* units, double ohms) {
        // Zero has no size to choose a unit by, so it is shown in ohms.
        const std::size_t unit = ohms == 0 ? ouOhm : UnitFor(ohms, ouMilliohm);
        // The text and the chosen item come from the same unit index; changing one without the
        // other would change the resistance they mean together.
        edit->setText(FormatNumber(InUnit(ohms, unit)));
        units->SetItemIndex(static_cast<int>(unit));
    };
    fill(ui.Edit15, ui.RadioGroup4, parts[0]);
    // A lone part leaves R2 at 0, which adds nothing to a series total.
    fill(ui.Edit16, ui.RadioGroup5, parts.size() > 1 ? parts[1] : 0);
    // Any kind other than Parallel selects item 0, "Series".
    ui.RadioGroup6->SetItemIndex(network.Kind == TNetwork::Parallel ? 1 : 0);
    // The handler reads the units and the mode from state, so this relies on SetItemIndex having
    // run the groups' OnClick. The total comes from the formatted texts, not from network.Ohms.
    Button8Click();
}

void TSeriesParallelPage::Button8Click() {
    // R2 is not read once R1 has failed.
    const std::optional<double> r1 = ParseNumber(ui.Edit15->text());
    if (!r1) return ui.Edit17->setText(QStringLiteral("Error"));
    const std::optional<double> r2 = ParseNumber(ui.Edit16->text());
    if (!r2) return ui.Edit17->setText(QStringLiteral("Error"));
    // An overflow throws past this handler to the general error report, so
    // Edit17 keeps its text.
    const double total =
        CalculateTotal(ToOhms(*r1, state.R1Unit), ToOhms(*r2, state.R2Unit), state.SeriesMode);
    ui.Edit17->setText(FormatTotalText(total));
}

// Looks at one key at a time, not at the whole text: "1.2.3" passes here and is left for
// ParseNumber to judge, while a minus sign or an "e" is refused with a beep.
void TSeriesParallelPage::Edit15KeyPress(QChar& Key) {
    if ((Key >= u'0' && Key <= u'9') || Key == u'.') return;
    Key = QChar(); // the edit never receives it
    Platform::DefaultBeep();
}

void TSeriesParallelPage::RadioGroup4Click() {
    state.R1Unit = ui.RadioGroup4->ItemIndex();
}

void TSeriesParallelPage::RadioGroup5Click() {
    state.R2Unit = ui.RadioGroup5->ItemIndex();
}

// Item 0 is "Series" in the list the constructor gives the group; reordering that list would swap
// the two formulas.
void TSeriesParallelPage::RadioGroup6Click() {
    state.SeriesMode = ui.RadioGroup6->ItemIndex() == 0;
}
