#pragma once
// The Series / Parallel page: two values with their units, the circuit type
// and the total; below them the finder of the parts that make a value, whose
// one- and two-part answers the page takes into R1 and R2. The arithmetic and
// the texts live in core/; the handlers only move texts and choices between
// the controls and those functions.

#include "foundation/core/Units.h"
#include "foundation/platform/Controls.h"
#include "seriesparallel/core/Network.h"

class TFindGroup;

class TSeriesParallelPage : public TPanel {
  public:
    // Builds the page on `window`: zero ohms and zero ohms in series.
    explicit TSeriesParallelPage(QWidget* window);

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
        TFindGroup* FindGroup = nullptr;
    };
    struct TState {
        bool SeriesMode = true;
        int R1Unit = ouOhm;
        int R2Unit = ouOhm;
    };
    void Button8Click();
    void Edit15KeyPress(QChar& Key);
    void RadioGroup4Click();
    void RadioGroup5Click();
    void RadioGroup6Click();
    void TakeNetwork(const TNetwork& network);

    TControls ui;
    TState state;
};
