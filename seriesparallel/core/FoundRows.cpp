/*
 * Turns one found network and its figures into the short texts of a table row, and composes the
 * line above a table and the complaint about an unusable stock list. FoundRow gathers the row by
 * passing each figure to its own formatter, and the anonymous helpers supply signs, units and
 * quoting. Nothing here keeps state, so the calls may come in any order.
 */
#include "seriesparallel/core/FoundRows.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/Units.h"
#include "seriesparallel/core/Total.h"

#include <cmath>

namespace {

QString Fixed(double x, int decimals, QChar separator) {
    // The magnitude is formatted alone and the sign comes from the unrounded x, so -0.001 at two
    // decimals reads "-0.00" and only an exact zero goes unsigned.
    QString text = QString::number(std::abs(x), 'f', decimals);
    text.replace('.', separator);
    if (x > 0) return '+' + text;
    if (x < 0) return '-' + text;
    return text;
}

// Three significant digits in `unit`, without the unit.
QString Short(double ohms, std::size_t unit, QChar separator) {
    return FormatGeneral(InUnit(ohms, unit), 3, separator);
}

std::size_t UnitOf(double ohms) {
    // Zero has no magnitude to choose a unit by, so it is given ohms, as FormatTotalText does.
    return ohms == 0 ? ouOhm : UnitFor(ohms, ouMilliohm);
}

// A line of a file as a message quotes it: control characters shown as
// "?", and no longer than a message line should be.
QString Quoted(QString text) {
    for (QChar& c : text)
        if (!c.isPrint()) c = u'?';
    constexpr qsizetype kLongest = 40;
    if (text.size() > kLongest) text = text.left(kLongest) + u'…';
    return '\'' + text + '\'';
}

} // namespace

QString TFoundRow::Line() const {
    return QStringList{Network, Value, Error, Range}.join('\t');
}

QString ErrorText(double percent, QChar separator) {
    const double ppm = percent * 1e4;
    // The choice is made before rounding: 0.00271 % becomes "+27.10 ppm", while exactly 0.01 %
    // already reads "+0.010 %".
    if (std::abs(percent) < 0.01) return Fixed(ppm, 2, separator) + QStringLiteral(" ppm");
    return Fixed(percent, 3, separator) + QStringLiteral(" %");
}

QString RangeText(double low, double high, QChar separator) {
    const std::size_t lowUnit = UnitOf(low), highUnit = UnitOf(high);
    const QString dash = QStringLiteral("–");
    // Each end picks its own unit; 5160 and 5700 share kΩ, so it is written once, while 980 and
    // 1020 each keep theirs.
    if (lowUnit == highUnit)
        return Short(low, lowUnit, separator) + dash + Short(high, highUnit, separator) + ' ' +
               UnitSymbol(highUnit);
    return Short(low, lowUnit, separator) + ' ' + UnitSymbol(lowUnit) + dash +
           Short(high, highUnit, separator) + ' ' + UnitSymbol(highUnit);
}

TFoundRow FoundRow(const TCombination& found, QChar separator) {
    return {found.Network.Formula(separator), FormatTotalText(found.Ohms, separator),
            ErrorText(found.ErrorPercent, separator), RangeText(found.Low, found.High, separator)};
}

QString AnswerLine(double target, const QString& values, int maxParts, QChar separator) {
    const QString parts =
        maxParts == 1 ? QStringLiteral("1 part") : QStringLiteral("up to %1 parts").arg(maxParts);
    // `values` is joined on, not passed through arg(), so a "%1" in a file name stays as it is.
    return FormatTotalText(target, separator) + QStringLiteral(" · ") + values +
           QStringLiteral(" · ") + parts;
}

QString StockListProblem(const QString& fileName, const TStockList& list) {
    // A bad line is reported ahead of the two checks on the number of values, so it is named even
    // when the list is also empty or too long.
    if (list.BadLine > 0)
        return fileName + ':' + QString::number(list.BadLine) + QStringLiteral(": ") +
               Quoted(list.BadText) +
               (list.BadIsBeyondParts
                    ? QStringLiteral(" is beyond the values of parts (") +
                          FormatTotalText(kPartOhms.Low) + QStringLiteral(" to ") +
                          FormatTotalText(kPartOhms.High) + ')'
                    : QStringLiteral(" is not a resistance"));
    if (list.Values.empty()) return fileName + QStringLiteral(" holds no values");
    if (list.Values.size() > kMaxFinderValues)
        return fileName + QStringLiteral(" holds more than %1 values").arg(kMaxFinderValues);
    return {};
}
