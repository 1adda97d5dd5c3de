#include "seriesparallel/SeriesParallelPage.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/ResistanceText.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/ResultField.h"
#include "foundation/widgets/StoredPicture.h"
#include "seriesparallel/core/Total.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QListWidget>
#include <QThreadPool>

#include <limits>
#include <vector>

namespace {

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
    addGroup(ui.RadioGroup4);
    chain.insert(chain.end(), {ui.Edit17, ui.Edit16});
    addGroup(ui.RadioGroup5);
    addGroup(ui.RadioGroup6);
    chain.push_back(ui.Button8);

    // The finder, in the free lower right.
    ui.FindGroup = new QGroupBox(QStringLiteral("Find"), this);
    ui.FindGroup->setFont(font);
    Place(ui.FindGroup, 294, 410, 395, 305, QStringLiteral("Find"));
    ui.TargetLabel = new TLabel(ui.FindGroup, QStringLiteral("Target"), font, 12, 30);
    ui.TargetEdit =
        NumberField(ui.FindGroup, QStringLiteral("Target"), QString(), QRect(70, 26, 140, 27));
    ui.TargetEdit->OnKeyPress = [this](QChar& key) { TargetEditKeyPress(key); };
    ui.FindButton = new TButton(ui.FindGroup, QStringLiteral("Find"), font);
    Place(ui.FindButton, 262, 16, 121, 42, QStringLiteral("Find"));
    ui.FindButton->OnClick = [this] { FindButtonClick(); };
    QStringList series;
    for (const TFinderSeriesInfo& info : kFinderSeries)
        series << QLatin1String(info.Name);
    ui.SeriesGroup = new TRadioGroup(ui.FindGroup, QStringLiteral("Series"), series, font, 4);
    ui.SeriesGroup->SetItemIndex(static_cast<int>(TFinderSeries::E24));
    Place(ui.SeriesGroup, 12, 60, 250, 74, QStringLiteral("Series"));
    ui.PartsGroup = new TRadioGroup(
        ui.FindGroup, QStringLiteral("Parts"),
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, font,
        2);
    ui.PartsGroup->SetItemIndex(1);
    Place(ui.PartsGroup, 268, 60, 115, 74, QStringLiteral("Parts"));
    ui.ResultList = new QListWidget(ui.FindGroup);
    ui.ResultList->setFont(CalibriFont(15));
    Place(ui.ResultList, 12, 142, 371, 152, QStringLiteral("Results"));
    QObject::connect(ui.ResultList, &QListWidget::currentRowChanged, ui.ResultList,
                     [this](int row) { Platform::RunHandler([&] { ResultChosen(row); }); });

    // The finder's controls follow the old ones.
    chain.insert(chain.end(), {ui.TargetEdit});
    addGroup(ui.SeriesGroup);
    addGroup(ui.PartsGroup);
    chain.insert(chain.end(), {ui.FindButton, ui.ResultList});
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    state.Searches = new QThreadPool(this);
    state.Searches->setMaxThreadCount(std::numeric_limits<int>::max());
}

TSeriesParallelPage::~TSeriesParallelPage() {
    if (state.Cancel) state.Cancel->store(true);
    // A search looks at its flag every thousand steps or so: this is quick,
    // and no search outlives the window (or keeps the process from ending).
    state.Searches->waitForDone();
}

void TSeriesParallelPage::FindButtonClick() {
    if (state.Cancel) state.Cancel->store(true); // the search before is of no use now
    const int search = ++state.Search;
    ui.ResultList->clear();
    state.Found.clear();
    const auto typed = ReadResistance(ui.TargetEdit->text());
    double target = 0;
    if (typed) {
        try {
            target = ToOhms(typed->Number, typed->Unit);
        } catch (const std::runtime_error&) {
            target = 0;
        }
    }
    if (!(target > 0)) {
        ui.ResultList->addItem(QStringLiteral("The target is no resistance"));
        return Platform::DefaultBeep();
    }
    if (!kTargetOhms.Holds(target)) {
        ui.ResultList->addItem("The target must lie between " + FormatTotalText(kTargetOhms.Low) +
                               " and " + FormatTotalText(kTargetOhms.High));
        return Platform::DefaultBeep();
    }
    const auto series = static_cast<size_t>(ui.SeriesGroup->ItemIndex());
    std::shared_ptr<const TPartTable>& table = state.Tables[series];
    if (!table)
        table = std::make_shared<const TPartTable>(SeriesValues(kFinderSeries[series].Series));
    const TFindRequest request{target, ui.PartsGroup->ItemIndex() + 1, 10,
                               kFinderSeries[series].TolerancePercent};
    if (request.MaxParts <= 2) return ShowFound(search, FindCombinations(*table, request));

    ui.ResultList->addItem(QStringLiteral("Searching…"));
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    state.Cancel = cancel;
    QPointer<TSeriesParallelPage> page(this);
    state.Searches->start([page, table, request, cancel, search] {
        std::vector<TCombination> found = FindCombinations(*table, request, cancel.get());
        if (cancel->load()) return;
        // Back on the window's thread, if the page is still there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [page, search, found = std::move(found)]() mutable {
                if (page) page->ShowFound(search, std::move(found));
            },
            Qt::QueuedConnection);
    });
}

void TSeriesParallelPage::ShowFound(int search, std::vector<TCombination> found) {
    if (search != state.Search) return; // a newer search is under way
    const QSignalBlocker quiet(ui.ResultList);
    ui.ResultList->clear();
    state.Found = std::move(found);
    const QChar separator = DecimalSeparator();
    for (const TCombination& c : state.Found) {
        QString error = FormatGeneral(c.ErrorPercent, 3, separator) + QStringLiteral(" %");
        if (c.ErrorPercent > 0) error.prepend('+');
        ui.ResultList->addItem(c.Network.Formula(separator) + QStringLiteral("  ") + error);
    }
}

void TSeriesParallelPage::ResultChosen(int row) {
    if (row < 0 || static_cast<size_t>(row) >= state.Found.size()) return;
    const TNetwork& network = state.Found[static_cast<size_t>(row)].Network;
    if (network.PartCount() > 2) return; // the list shows its formula; R1 and R2 hold two
    const std::vector<double> parts = network.PartValues();
    const auto fill = [](TEdit* edit, TRadioGroup* units, double ohms) {
        const std::size_t unit = ohms == 0 ? ouOhm : UnitFor(ohms, ouMilliohm);
        edit->setText(FormatNumber(InUnit(ohms, unit)));
        units->SetItemIndex(static_cast<int>(unit));
    };
    fill(ui.Edit15, ui.RadioGroup4, parts[0]);
    fill(ui.Edit16, ui.RadioGroup5, parts.size() > 1 ? parts[1] : 0);
    ui.RadioGroup6->SetItemIndex(network.Kind == TNetwork::Parallel ? 1 : 0);
    Button8Click();
}

void TSeriesParallelPage::TargetEditKeyPress(QChar& Key) {
    // Digits, the decimal point or separator, an exponent and the unit letters
    // of the typed notations (4k7, 2M2, 0R47).
    static const QString letters = QStringLiteral("mRrkKMGgEe");
    if (Key == u'\r') {
        Key = QChar();
        return FindButtonClick();
    }
    if ((Key >= u'0' && Key <= u'9') || Key == u'.' || Key == DecimalSeparator() ||
        letters.contains(Key) || Key.unicode() < 0x20)
        return;
    Key = QChar();
    Platform::DefaultBeep();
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

void TSeriesParallelPage::RadioGroup6Click() {
    state.SeriesMode = ui.RadioGroup6->ItemIndex() == 0;
}
