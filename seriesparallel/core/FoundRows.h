#pragma once
// The finder's answers as the window's table shows them: one text per column,
// the error always in one notation, and the line that says what a table
// answers. Also the message for a stock file that cannot be used.

#include "seriesparallel/core/Combine.h"

#include <QString>
#include <QStringList>

struct TFoundRow {
    QString Network; // "27 kΩ ‖ 6.8 kΩ"
    QString Value;   // the network's total, "5.4319 kΩ"
    QString Error;   // "-27.10 ppm", "+0.283 %"
    QString Range;   // the total with the parts at their tolerance, "5.16–5.70 kΩ"
    // The row as one line of text, the columns apart by tabs.
    QString Line() const;
};

TFoundRow FoundRow(const TCombination& found, QChar separator);

// Below 0.01 % in ppm with two decimals, from there in percent with three;
// a sign on every error that is not exactly zero.
QString ErrorText(double percent, QChar separator);

// "980 Ω–1.02 kΩ", or "5.16–5.70 kΩ" when both ends share a unit.
QString RangeText(double low, double high, QChar separator);

// What a table answers: "5.4321 kΩ · E24 · up to 3 parts"; `values` names the
// series or the stock file, and the range when one is set.
QString AnswerLine(double target, const QString& values, int maxParts, QChar separator);

// "stock.txt:3: 'ten k' is not a resistance", and the like, for a list that
// cannot be used; empty for one that can.
QString StockListProblem(const QString& fileName, const TStockList& list);
