/*
 * Finds networks of resistors that come near a typed target and lists them in a table. Find checks
 * the fields, gathers the part values from a standard series or a loaded stock list, and searches:
 * at once for up to two parts, on a thread pool for more. Each Find raises a search number and
 * cancels the search before it, so a late answer to an older question is dropped. Changing an
 * input afterwards starts nothing; it only marks the answers as out of date. The rows of the table
 * and the found networks stay in the same order, and activating or copying a row relies on that.
 */
#include "seriesparallel/FindGroup.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/ResistanceText.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/ResultField.h"
#include "seriesparallel/core/FoundRows.h"
#include "seriesparallel/core/StockFile.h"
#include "seriesparallel/core/Total.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QThreadPool>
#include <QTreeWidget>

#include <limits>

namespace {

// The order of the columns on screen: the titles, the widths and the texts of each row are listed
// in the same order and must change together.
enum TColumn { colNetwork, colValue, colError, colRange, colCount };

constexpr int kRowHeight = 20;
constexpr QRgb kStaleText = qRgb(0x90, 0x90, 0x90);

// A resistance typed into one of the group's fields, in ohms; nullopt when
// it is no resistance.
std::optional<double> TypedOhms(const QString& text) {
    const auto typed = ReadResistance(text);
    if (!typed) return std::nullopt;
    // A number that reads well may still fail to convert; callers see that as nullopt too and need
    // no handler of their own.
    try {
        return ToOhms(typed->Number, typed->Unit);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

QComboBox* Chooser(QWidget* group, const QStringList& items, const QRect& area,
                   const QString& name) {
    auto* box = new QComboBox(group);
    box->setFont(CalibriFont(16));
    box->addItems(items);
    Place(box, area.left(), area.top(), area.width(), area.height(), name);
    return box;
}

} // namespace

TFindGroup::TFindGroup(QWidget* page) : QGroupBox(QStringLiteral("Find"), page) {
    const QFont font = CalibriFont(16);
    setFont(font);

    // Three rows of inputs, read left to right; the table below them.
    ui.TargetLabel = new TLabel(this, QStringLiteral("Target"), font, 10, 33);
    ui.TargetEdit = NumberField(this, QStringLiteral("Target"), QString(), QRect(62, 29, 118, 27));
    ui.PartsLabel = new TLabel(this, QStringLiteral("Parts"), font, 192, 33);
    ui.PartsBox = Chooser(
        this, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
        QRect(234, 29, 46, 27), QStringLiteral("Parts"));
    // Index 1 is the entry "2"; FindButtonClick gets the number of parts as the index plus one.
    ui.PartsBox->setCurrentIndex(1);
    ui.FindButton = new TButton(this, QStringLiteral("Find"), font);
    Place(ui.FindButton, 292, 27, 104, 31, QStringLiteral("Find"));

    // Filled in the order of kFinderSeries, so an index in the box is also an index into that
    // array. The first index past it belongs to the stock list, once one is loaded.
    QStringList series;
    for (const TFinderSeriesInfo& info : kFinderSeries)
        series << QLatin1String(info.Name);
    ui.SeriesLabel = new TLabel(this, QStringLiteral("Series"), font, 10, 67);
    ui.SeriesBox = Chooser(this, series, QRect(62, 63, 118, 27), QStringLiteral("Series"));
    ui.SeriesBox->setCurrentIndex(static_cast<int>(TFinderSeries::E24));
    ui.StockButton = new TButton(this, QStringLiteral("Stock…"), font);
    Place(ui.StockButton, 292, 61, 104, 31, QStringLiteral("Stock…"));

    ui.FromLabel = new TLabel(this, QStringLiteral("From"), font, 10, 101);
    ui.FromEdit = NumberField(this, QStringLiteral("From"), QString(), QRect(62, 97, 118, 27));
    // The two placeholders show the bounds that an empty field stands for with a series. With a
    // stock list an empty field sets no bound.
    ui.FromEdit->setPlaceholderText(QStringLiteral("1 Ω"));
    ui.ToLabel = new TLabel(this, QStringLiteral("To"), font, 192, 101);
    ui.ToEdit = NumberField(this, QStringLiteral("To"), QString(), QRect(234, 97, 118, 27));
    ui.ToEdit->setPlaceholderText(QStringLiteral("10 MΩ"));

    ui.AnswerLabel = new TLabel(this, QString(), CalibriFont(15), 10, 128);

    // A tree of rows without branches: a table whose every node a screen
    // reader can name and place.
    auto* table = ui.ResultTable = new QTreeWidget(this);
    table->setFont(CalibriFont(15));
    table->setColumnCount(colCount);
    table->setHeaderLabels({QStringLiteral("Network"), QStringLiteral("Value"),
                            QStringLiteral("Error"), QStringLiteral("At tolerance")});
    table->setRootIsDecorated(false);
    table->setIndentation(0);
    table->setItemsExpandable(false);
    table->setUniformRowHeights(true);
    table->setAllColumnsShowFocus(true);
    // The column titles are labels of the group's own rather than the
    // view's header, so that a screen reader is told their places in the
    // screen's pixels as it is for every other control.
    table->setHeaderHidden(true);
    table->header()->setStretchLastSection(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setWordWrap(false);
    // As many whole rows as the room below the titles holds, and no part row;
    // the columns fill the width beside the scroll bar.
    table->ensurePolished();
    const int top = 168, room = 296 - top, frame = table->frameWidth();
    // With a frame of 1 the room is 128, so 126 / 20 gives 6 rows and a height of 122.
    const int height = 2 * frame + (room - 2 * frame) / kRowHeight * kRowHeight;
    Place(table, 10, top, 386, height, QStringLiteral("Results"));
    const int bar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                table->verticalScrollBar());
    std::array<int, colCount> widths{0, 70, 80, 90};
    // The network column takes what the others leave: with a frame of 1 and a scroll bar of 16,
    // that is 386 - 2 - 16 - 240 = 128.
    widths[colNetwork] =
        386 - 2 * frame - bar - widths[colValue] - widths[colError] - widths[colRange];
    const std::array<QString, colCount> titles{QStringLiteral("Network"), QStringLiteral("Value"),
                                               QStringLiteral("Error"),
                                               QStringLiteral("At tolerance")};
    // `left` starts at the table's inner edge and grows by each column's width, so the titles
    // stand over their columns: with the widths above at 11, 139, 209 and 289.
    for (int column = 0, left = 10 + frame; column < colCount; left += widths[column++]) {
        table->setColumnWidth(column, widths[column]);
        TLabel* title = ui.ColumnTitles[column] =
            new TLabel(this, titles[column], CalibriFont(15), left + 3, top - 20);
        title->AutoSize = false;
        title->resize(widths[column] - 6, 18);
        title->setAlignment((column == colNetwork ? Qt::AlignLeft : Qt::AlignRight) |
                            Qt::AlignVCenter);
    }
    // Below the table, a word on the row last chosen or copied.
    ui.NoteLabel = new TLabel(this, QString(), CalibriFont(15), 10, top + height + 3);
    ui.NoteLabel->AutoSize = false;
    ui.NoteLabel->resize(386, 18);
    ui.NoteLabel->SetFontColor(qRgb(0x1E, 0x37, 0x66));
    table->installEventFilter(this);
    ui.TargetEdit->installEventFilter(this);

    ui.FindButton->OnClick = [this] { FindButtonClick(); };
    ui.StockButton->OnClick = [this] { StockButtonClick(); };
    for (TEdit* edit : {ui.TargetEdit, ui.FromEdit, ui.ToEdit}) {
        edit->OnKeyPress = [this](QChar& key) { RangeKeyPress(key); };
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this] { Platform::RunHandler([this] { InputChanged(); }); });
    }
    for (QComboBox* box : {ui.PartsBox, ui.SeriesBox})
        QObject::connect(box, &QComboBox::currentIndexChanged, this,
                         [this] { Platform::RunHandler([this] { InputChanged(); }); });
    // Enter or a double-click; the current row alone changes nothing.
    QObject::connect(table, &QTreeWidget::activated, this, [this](const QModelIndex& index) {
        Platform::RunHandler([&] { ResultActivated(index.row()); });
    });

    state.Searches = new QThreadPool(this);
    // A cancelled search may run on for a moment; without a limit on threads the next one starts
    // beside it instead of waiting in the queue.
    state.Searches->setMaxThreadCount(std::numeric_limits<int>::max());
}

TFindGroup::~TFindGroup() {
    // Only the latest flag needs setting, as each Find has already set the one before it. An
    // answer still queued after this finds its QPointer null.
    if (state.Cancel) state.Cancel->store(true);
    // A search looks at its flag every thousand steps or so: this is quick,
    // and no search outlives the window (or keeps the process from ending).
    state.Searches->waitForDone();
}

// The controls in reading order, row by row, with the table last.
std::vector<QWidget*> TFindGroup::TabChain() const {
    return {ui.TargetEdit,  ui.PartsBox, ui.FindButton, ui.SeriesBox,
            ui.StockButton, ui.FromEdit, ui.ToEdit,     ui.ResultTable};
}

// Watches the target field and the table only. Returning true keeps the key from the widget
// itself; everything else passes through untouched.
bool TFindGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Down from the target goes on to the answers.
    QTreeWidget* table = ui.ResultTable;
    if (watched == ui.TargetEdit && key->key() == Qt::Key_Down && table->topLevelItemCount() > 0) {
        table->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Taken before the table sees it, because Qt's item views copy just the current cell. Without
    // a current row the index is -1, which CopyRow ignores.
    if (watched == table && key->matches(QKeySequence::Copy)) {
        const int row = table->currentIndex().row();
        Platform::RunHandler([&] { CopyRow(row); });
        return true;
    }
    return false;
}

// Gathers the part values for a search together with the name and tolerance to show for them. On
// nullopt the reason is already on screen, so the caller just returns.
std::optional<TFindGroup::TValueChoice> TFindGroup::ChosenValues() {
    // The entry after the last series is the stock list.
    const bool stock = ui.SeriesBox->currentIndex() >= static_cast<int>(kFinderSeries.size());
    double low = stock ? 0 : 1, high = stock ? std::numeric_limits<double>::max() : 1e7;
    QString range;
    // An empty field keeps its default: with a series, 4k7 in From and nothing in To searches from
    // 4700 to 1e7 ohms.
    for (TEdit* edit : {ui.FromEdit, ui.ToEdit}) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) continue;
        const std::optional<double> ohms = TypedOhms(text);
        if (!ohms || !kPartOhms.Holds(*ohms)) {
            ShowProblem(edit->accessibleName() + " must be a resistance from " +
                        FormatTotalText(kPartOhms.Low) + " to " + FormatTotalText(kPartOhms.High));
            return std::nullopt;
        }
        (edit == ui.FromEdit ? low : high) = *ohms;
    }
    // An empty field takes part with its default; equal bounds are allowed.
    if (low > high) {
        ShowProblem(QStringLiteral("From lies above To"));
        return std::nullopt;
    }
    // Added to the name only when a bound was typed. The open ends of a stock list are replaced by
    // the limits for parts, so that neither 0 nor the largest double is ever shown.
    if (!ui.FromEdit->text().trimmed().isEmpty() || !ui.ToEdit->text().trimmed().isEmpty())
        range = ' ' + RangeText(low == 0 ? kPartOhms.Low : low, std::min(high, kPartOhms.High),
                                DecimalSeparator());
    TValueChoice choice;
    if (stock) {
        for (const double v : state.Stock)
            if (v >= low && v <= high) choice.Values.push_back(v);
        choice.Name = state.StockName + range;
    } else {
        const auto index = static_cast<size_t>(ui.SeriesBox->currentIndex());
        const TFinderSeriesInfo& info = kFinderSeries[index];
        choice.Values = SeriesValues(info.Series, low, high);
        choice.Name = QLatin1String(info.Name) + range;
        choice.TolerancePercent = info.TolerancePercent;
        // Only a whole series gets an index, which lets FindButtonClick keep its table. Typed
        // bounds leave it unset, even when they equal the defaults, since they may change the
        // values.
        if (range.isEmpty()) choice.SeriesIndex = static_cast<int>(index);
    }
    if (choice.Values.empty()) {
        ShowProblem(QStringLiteral("No values lie between From and To"));
        return std::nullopt;
    }
    if (choice.Values.size() > kMaxFinderValues) {
        ShowProblem(
            QStringLiteral("More than %1 values: narrow From and To").arg(kMaxFinderValues));
        return std::nullopt;
    }
    return choice;
}

// Starts a new search from the fields. The old answers go first, so a refused input leaves an
// empty table rather than rows that belong to another question.
void TFindGroup::FindButtonClick() {
    if (state.Cancel) state.Cancel->store(true); // the search before is of no use now
    // The flag stops a search that is running, but not an answer already queued for this thread;
    // the new number makes ShowFound drop that one.
    const int search = ++state.Search;
    ui.ResultTable->clear();
    state.Found.clear();
    state.Stale = false;
    // Brings back the normal text colour. The line above the table may show the old answer for a
    // moment, but every path below sets it again.
    ShowStale();
    ui.NoteLabel->SetCaption(QString());
    // Text that is no resistance becomes 0 and is refused by the next line, whose negated test
    // would catch a NaN as well.
    const double target = TypedOhms(ui.TargetEdit->text()).value_or(0);
    if (!(target > 0)) return ShowProblem(QStringLiteral("The target is no resistance"));
    if (!kTargetOhms.Holds(target))
        return ShowProblem("The target must lie between " + FormatTotalText(kTargetOhms.Low) +
                           " and " + FormatTotalText(kTargetOhms.High));
    const std::optional<TValueChoice> values = ChosenValues();
    if (!values) return;

    // Tables are shared and constant: a search on another thread keeps its own alive even if the
    // group replaces it in the meantime.
    std::shared_ptr<const TPartTable> table;
    // Built at the first Find with this whole series and kept for the later ones.
    if (values->SeriesIndex >= 0) {
        table = state.Tables[static_cast<size_t>(values->SeriesIndex)];
        if (!table) table = std::make_shared<const TPartTable>(values->Values);
        state.Tables[static_cast<size_t>(values->SeriesIndex)] = table;
    } else {
        // Just one table is kept for stock lists and narrowed series. It is compared by its
        // values, so a different name or spelling of the bounds with the same values does not
        // build it again.
        table = state.OtherTable;
        if (!table || table->Values() != values->Values)
            table = state.OtherTable = std::make_shared<const TPartTable>(values->Values);
    }
    const TFindRequest request{target, ui.PartsBox->currentIndex() + 1, 10,
                               values->TolerancePercent};
    // Set before the search ends, so an input changed meanwhile already counts: InputChanged marks
    // it stale, and the late answer appears greyed.
    state.Answer = AnswerLine(target, values->Name, request.MaxParts, DecimalSeparator());
    // Up to two parts are searched right here on the window's thread, without a cancel flag;
    // ShowFound accepts the result because its number is the current one.
    if (request.MaxParts <= 2)
        return ShowFound(search, FindCombinations(*table, request), request.TolerancePercent);

    ui.AnswerLabel->SetCaption(QStringLiteral("Searching… ") + state.Answer);
    // A fresh flag for each search. Clearing the old one instead could bring a cancelled search
    // that has not yet looked at it back to life.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    state.Cancel = cancel;
    QPointer<TFindGroup> group(this);
    // Everything is captured by value, and the thread touches no member of the group; only the
    // queued call does, on the window's thread.
    state.Searches->start([group, table, request, cancel, search] {
        std::vector<TCombination> found = FindCombinations(*table, request, cancel.get());
        // A cancelled search may have stopped halfway, so its result is not passed on.
        if (cancel->load()) return;
        // Back on the window's thread, if the group is still there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [group, search, found = std::move(found), request]() mutable {
                if (group) group->ShowFound(search, std::move(found), request.TolerancePercent);
            },
            Qt::QueuedConnection);
    });
}

void TFindGroup::ShowFound(int search, std::vector<TCombination> found, double tolerance) {
    if (search != state.Search) return; // a newer search is under way
    // Must stay in the order of the rows added below, because a row number is used directly as an
    // index into it.
    state.Found = std::move(found);
    QTreeWidget* table = ui.ResultTable;
    // The tolerance this search used, not that of the series now chosen, which may have changed
    // since.
    ui.ColumnTitles[colRange]->SetCaption("At ±" + FormatGeneral(tolerance, 3) + " %");
    table->clear();
    const QChar separator = DecimalSeparator();
    for (const TCombination& combination : state.Found) {
        const TFoundRow texts = FoundRow(combination, separator);
        auto* item = new QTreeWidgetItem(
            table, QStringList{texts.Network, texts.Value, texts.Error, texts.Range});
        for (int column = 0; column < colCount; ++column) {
            // Gives each row the height by which the constructor measured the table, so that whole
            // rows fit.
            item->setSizeHint(column, QSize(1, kRowHeight));
            if (column != colNetwork)
                item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
        item->setToolTip(colNetwork, texts.Network); // a long network is cut short
    }
    // The best row is marked from the start, so that the keys begin there;
    // marking a row chooses nothing.
    if (table->topLevelItemCount() > 0) table->setCurrentItem(table->topLevelItem(0));
    // Comes last: it puts the answer line in place of "Searching…" and greys the rows if an input
    // changed while the search ran.
    ShowStale();
}

void TFindGroup::ShowProblem(const QString& text) {
    // With no answer, InputChanged and ShowStale leave the line alone, so the problem stays
    // readable while the input is being corrected.
    state.Answer.clear();
    ui.AnswerLabel->SetCaption(text);
    Platform::DefaultBeep();
}

// An out-of-date table is greyed and its line says so, until the next Find.
void TFindGroup::ShowStale() {
    QPalette palette = ui.ResultTable->palette();
    // The normal colour is taken from the application each time, so no earlier colour has to be
    // remembered.
    palette.setColor(QPalette::Text, state.Stale ? QColor(kStaleText)
                                                 : QApplication::palette().color(QPalette::Text));
    ui.ResultTable->setPalette(palette);
    if (!state.Answer.isEmpty())
        ui.AnswerLabel->SetCaption(state.Stale ? QStringLiteral("Out of date: ") + state.Answer
                                               : state.Answer);
}

void TFindGroup::InputChanged() {
    // Nothing to mark before there is an answer, or a second time. Typing the old input back does
    // not lift the mark; only Find does.
    if (state.Answer.isEmpty() || state.Stale) return;
    state.Stale = true;
    ShowStale();
}

void TFindGroup::ResultActivated(int row) {
    // Refuses a row of -1, which an invalid index gives, and any row beyond the found networks.
    if (row < 0 || static_cast<size_t>(row) >= state.Found.size()) return;
    const TNetwork& network = state.Found[static_cast<size_t>(row)].Network;
    // One or two parts are handed to OnApply, if it is set, and the note of an earlier row is
    // cleared. Rows marked out of date work the same way.
    if (network.PartCount() <= 2) {
        ui.NoteLabel->SetCaption(QString());
        if (OnApply) OnApply(network);
        return;
    }
    // R1 and R2 hold two parts at most: the formula goes to the clipboard.
    QGuiApplication::clipboard()->setText(network.Formula(DecimalSeparator()));
    ui.NoteLabel->SetCaption(QStringLiteral("%1 parts do not fit R1 and R2: the formula is copied")
                                 .arg(network.PartCount()));
}

void TFindGroup::CopyRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= state.Found.size()) return;
    // Built again from the found network rather than from the cells, so a network cut short on
    // screen is copied in full.
    QGuiApplication::clipboard()->setText(
        FoundRow(state.Found[static_cast<size_t>(row)], DecimalSeparator()).Line());
    ui.NoteLabel->SetCaption(QStringLiteral("Row copied"));
}

// Loads a stock list and selects it. Nothing is stored until the file has been read and accepted,
// so closing the dialog or a refused file leaves the former list in use.
void TFindGroup::StockButtonClick() {
    TFileDialog dialog;
    dialog.Title = QStringLiteral("Stock list");
    dialog.Filter = QStringLiteral("Text files (*.txt)|*.txt|All files|*");
    if (!dialog.Execute(window())) return;
    // The bare file name, without its folder, serves in the messages, in the box and in the answer
    // line.
    const QString name = QFileInfo(dialog.FileName).fileName();
    TStockList list;
    try {
        list = ReadStockFile(dialog.FileName);
    } catch (const TStockFileError& e) {
        Platform::ShowMessage(name + ": " + QString::fromUtf8(e.what()),
                              QStringLiteral("Stock list"), Platform::MessageButtons::Ok);
        return;
    }
    if (const QString problem = StockListProblem(name, list); !problem.isEmpty()) {
        Platform::ShowMessage(problem, QStringLiteral("Stock list"), Platform::MessageButtons::Ok);
        return;
    }
    state.Stock = std::move(list.Values);
    state.StockName = name;
    const int index = static_cast<int>(kFinderSeries.size());
    const QString item = QStringLiteral("Stock: ") + name;
    // There is at most one stock entry, right after the series; loading another list renames it.
    if (ui.SeriesBox->count() > index)
        ui.SeriesBox->setItemText(index, item);
    else
        ui.SeriesBox->addItem(item);
    // Signals a change only when another entry was selected before. If it does, the call below
    // finds the answers already stale and returns.
    ui.SeriesBox->setCurrentIndex(index);
    InputChanged(); // the same index may now stand for another list
}

void TFindGroup::RangeKeyPress(QChar& Key) {
    // Digits, the decimal point or separator, an exponent and the unit letters
    // of the typed notations (4k7, 2M2, 0R47); Enter finds.
    static const QString letters = QStringLiteral("mRrkKMGgEe");
    // Enter in any of the three fields starts a search; the key is emptied first so that it is not
    // taken as text.
    if (Key == u'\r') {
        Key = QChar();
        return FindButtonClick();
    }
    // Codes below 0x20 are control characters such as Backspace and must pass, or the field could
    // not be edited.
    if ((Key >= u'0' && Key <= u'9') || Key == u'.' || Key == DecimalSeparator() ||
        letters.contains(Key) || Key.unicode() < 0x20)
        return;
    Key = QChar();
    Platform::DefaultBeep();
}
