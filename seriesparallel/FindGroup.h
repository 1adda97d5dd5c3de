#pragma once
// The "Find" group of the Series / Parallel page: a target, the values parts
// come in (a series over a range, or a stock list from a file) and how many
// parts; the best networks in a table. Choosing a row of one or two parts
// hands it to the page for R1 and R2; moving through the rows changes
// nothing. Searches of three and four parts run on threads of their own; a
// new search cancels the one before, and the group's end cancels the last and
// waits the moment it takes to stop.

#include "foundation/platform/Controls.h"
#include "seriesparallel/core/Combine.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QTreeWidget;
class QThreadPool;

class TFindGroup : public QGroupBox {
  public:
    explicit TFindGroup(QWidget* page);
    ~TFindGroup() override;

    // A network of one or two parts was chosen.
    std::function<void(const TNetwork&)> OnApply;
    // The group's controls in the order Tab visits them.
    std::vector<QWidget*> TabChain() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend struct TestAccess;
    struct TControls {
        TLabel *TargetLabel = nullptr, *PartsLabel = nullptr, *SeriesLabel = nullptr,
               *FromLabel = nullptr, *ToLabel = nullptr;
        TEdit* TargetEdit = nullptr;
        QComboBox* PartsBox = nullptr;  // 1 ... 4
        QComboBox* SeriesBox = nullptr; // E3 ... E192, then the stock list once loaded
        TButton* FindButton = nullptr;
        TButton* StockButton = nullptr;
        TEdit *FromEdit = nullptr, *ToEdit = nullptr; // the range of values; empty for all
        TLabel* AnswerLabel = nullptr;         // what the table answers, or why there is no table
        TLabel* NoteLabel = nullptr;           // a word on the last choice
        std::array<TLabel*, 4> ColumnTitles{}; // network, value, error, range
        QTreeWidget* ResultTable = nullptr;
    };
    struct TState {
        std::vector<TCombination> Found;
        QString Answer;     // the line of the table shown
        bool Stale = false; // an input changed since the table was asked for
        int Search = 0;
        std::shared_ptr<std::atomic<bool>> Cancel;
        // One thread for each search at once, never queued behind a
        // cancelled one that is still winding up.
        QThreadPool* Searches = nullptr;
        // The tables of each series over its whole range, made on first use,
        // and the last table of any other set of values.
        std::array<std::shared_ptr<const TPartTable>, kFinderSeries.size()> Tables{};
        std::shared_ptr<const TPartTable> OtherTable;
        std::vector<double> Stock; // sorted, unique
        QString StockName;
    };
    struct TValueChoice {
        std::vector<double> Values;
        QString Name; // "E24", "E24 10 Ω–100 kΩ", "stock.txt"
        double TolerancePercent = 5;
        int SeriesIndex = -1; // a whole series, whose table is kept
    };

    void FindButtonClick();
    void StockButtonClick();
    void RangeKeyPress(QChar& Key);
    void ResultActivated(int row);
    void CopyRow(int row);
    void InputChanged();
    void ShowFound(int search, std::vector<TCombination> found, double tolerance);
    void ShowProblem(const QString& text);
    void ShowStale();
    // The values the choices and the range give, or empty with a message.
    std::optional<TValueChoice> ChosenValues();

    TControls ui;
    TState state;
};
