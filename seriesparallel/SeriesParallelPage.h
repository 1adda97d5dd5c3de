#pragma once
// The Series / Parallel page: two values with their units, the circuit type
// and the total; below them the finder of the parts that make a value. The
// arithmetic and the texts live in core/; the handlers only move texts and
// choices between the controls and those functions. Searches of three and
// four parts run on a worker thread; a new search cancels the one before, and
// the page's end cancels the last and waits the moment it takes to stop.

#include "foundation/core/Units.h"
#include "foundation/platform/Controls.h"
#include "seriesparallel/core/Combine.h"

#include <QPointer>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class QListWidget;
class QThreadPool;

class TSeriesParallelPage : public TPanel {
  public:
    // Builds the page on `window`: zero ohms and zero ohms in series.
    explicit TSeriesParallelPage(QWidget* window);
    ~TSeriesParallelPage() override;

  private:
    friend struct TestAccess;
    struct TControls {
        TImage *Image12 = nullptr, *Image20 = nullptr; // the two circuits
        TLabel *Label47 = nullptr, *Label48 = nullptr, *Label49 = nullptr, *Label50 = nullptr,
               *Label51 = nullptr;
        TEdit *Edit15 = nullptr, *Edit16 = nullptr;                 // R1, R2
        TEdit* Edit17 = nullptr;                                    // the total
        TRadioGroup *RadioGroup4 = nullptr, *RadioGroup5 = nullptr; // units of R1, R2
        TRadioGroup* RadioGroup6 = nullptr;                         // series or parallel
        TButton* Button8 = nullptr;                                 // "Calculate"
        // The finder.
        QGroupBox* FindGroup = nullptr;
        TLabel* TargetLabel = nullptr;
        TEdit* TargetEdit = nullptr;
        TRadioGroup* SeriesGroup = nullptr; // E3 ... E192
        TRadioGroup* PartsGroup = nullptr;  // 1 ... 4
        TButton* FindButton = nullptr;
        QListWidget* ResultList = nullptr;
    };
    struct TState {
        bool SeriesMode = true;
        int R1Unit = ouOhm;
        int R2Unit = ouOhm;
        // The finder: the results listed, the search running and the tables
        // of each series, made on first use.
        std::vector<TCombination> Found;
        int Search = 0;
        std::shared_ptr<std::atomic<bool>> Cancel;
        // The searches' own threads: one is started for each search at once,
        // never queued behind a cancelled one that is still winding up.
        QThreadPool* Searches = nullptr;
        std::array<std::shared_ptr<const TPartTable>, kFinderSeries.size()> Tables{};
    };
    void Button8Click();
    void Edit15KeyPress(QChar& Key);
    void RadioGroup4Click();
    void RadioGroup5Click();
    void RadioGroup6Click();
    void FindButtonClick();
    void TargetEditKeyPress(QChar& Key);
    void ResultChosen(int row);
    void ShowFound(int search, std::vector<TCombination> found);

    TControls ui;
    TState state;
};
