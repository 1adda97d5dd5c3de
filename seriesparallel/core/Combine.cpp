/*
 * Supplies both ends of a search: the values parts may have, from a series or a stock list, and
 * the measuring and ranking of the networks made from them. A network passed to TBestList::Offer
 * is made canonical, turned into a TCombination with its error rank, and kept if it ranks before
 * the worst one held. Once the list is full, each network kept also resets the windows of totals,
 * by which a search can pass over candidates that could no longer enter.
 */
#include "seriesparallel/core/Combine.h"

#include "seriesparallel/core/BestList.h"

#include "bands/core/ESeries.h"
#include "foundation/core/ResistanceText.h"
#include "seriesparallel/core/Total.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// 10^exponent, exactly for every exponent a double holds exactly.
double PowerOfTen(int exponent) {
    // The exponent's sign is dropped: -2 gives 100, and the caller must divide by it.
    double p = 1;
    for (int i = 0; i < std::abs(exponent); ++i)
        p *= 10;
    return p;
}

} // namespace

std::optional<TFinderSeries> FinderSeriesNamed(const QString& name) {
    for (const TFinderSeriesInfo& info : kFinderSeries)
        if (name.compare(QLatin1String(info.Name), Qt::CaseInsensitive) == 0) return info.Series;
    return std::nullopt;
}

const TFinderSeriesInfo& SeriesInfo(TFinderSeries series) {
    // The enum's value is the index, so kFinderSeries must list the series in the enum's order.
    return kFinderSeries[static_cast<size_t>(series)];
}

std::vector<double> SeriesValues(TFinderSeries series, double minOhms, double maxOhms) {
    // E3 is every second E6 value; the others are the band pages' tables.
    std::vector<int> decade;
    if (series == TFinderSeries::E3) {
        const std::span<const int> e6 = SeriesTable(esE6);
        for (size_t i = 0; i < e6.size(); i += 2)
            decade.push_back(e6[i]);
    } else {
        // TFinderSeries has E3 in front, hence the one taken off; this relies on TESeries running
        // in the same order from E6.
        const std::span<const int> table =
            SeriesTable(static_cast<TESeries>(static_cast<int>(series) - 1));
        decade.assign(table.begin(), table.end());
    }
    const int digits = decade.front() >= 100 ? 3 : 2;
    std::vector<double> values;
    // The tests are negated so that NaN fails them too; a range that is no range gives no values.
    if (!(minOhms > 0) || !(maxOhms >= minOhms) || !std::isfinite(maxOhms)) return values;
    // Entries × 10^e, over every decade that meets the range.
    const int first = static_cast<int>(std::floor(std::log10(minOhms))) - digits;
    // The decades reach a little past both ends, and the test below drops the excess. For 1 to 10
    // ohms and two-digit entries, e runs from -2 to 1, though only -1 and 0 give values.
    const int last = static_cast<int>(std::floor(std::log10(maxOhms))) - digits + 2;
    for (int e = first; e <= last; ++e) {
        for (const int entry : decade) {
            const double v = e < 0 ? entry / PowerOfTen(e) : entry * PowerOfTen(e);
            // The slack keeps a value at the very edge of the range when rounding has put one of
            // the two a last bit off.
            if (v >= minOhms * (1 - 1e-12) && v <= maxOhms * (1 + 1e-12)) values.push_back(v);
        }
    }
    return values;
}

std::vector<double> WithoutValues(std::vector<double> values, std::span<const double> excluded) {
    std::erase_if(values, [&](double v) {
        // The margin is a fraction of the excluded value: excluding 1000 removes what lies within
        // 0.001 of it.
        return std::any_of(excluded.begin(), excluded.end(),
                           [&](double x) { return std::abs(v - x) <= 1e-6 * x; });
    });
    return values;
}

TStockList ReadStockList(const QString& text) {
    TStockList stock;
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0) line.truncate(hash);
        // Trimming also takes the carriage return that a file with Windows line ends leaves after
        // the split.
        line = line.trimmed();
        if (line.isEmpty()) continue;
        const auto typed = ReadResistance(line);
        double ohms = 0;
        if (typed) {
            try {
                ohms = ToOhms(typed->Number, typed->Unit);
            } catch (const std::runtime_error&) {
                ohms = std::numeric_limits<double>::infinity(); // 1e306G
            }
        }
        // A line that could not be read still has ohms at 0 and fails here with the rest. The
        // first bad line ends the reading and empties the list, so a caller never gets half a
        // stock.
        if (!(ohms > 0) || !kPartOhms.Holds(ohms)) {
            stock.Values.clear();
            stock.BadLine = static_cast<int>(i + 1);
            stock.BadText = line;
            // 0 and -5 are no parts' values at all; 1e200 and 1e999 are
            // values beyond them.
            stock.BadIsBeyondParts = ohms > 0 || (!typed && ResistanceBeyondDouble(line));
            return stock;
        }
        stock.Values.push_back(ohms);
    }
    // Sorting comes first because unique drops only equal neighbours.
    std::sort(stock.Values.begin(), stock.Values.end());
    stock.Values.erase(std::unique(stock.Values.begin(), stock.Values.end()), stock.Values.end());
    return stock;
}
TCombination MakeCombination(TNetwork canonical, const TFindRequest& request) {
    TCombination c;
    c.Ohms = canonical.Ohms;
    // Within the tie quantum the total is the target: no error of 1E-14 %.
    c.Rank = ErrorRank(c.Ohms, request.Target);
    c.ErrorPercent = c.Rank == 0 ? 0 : (c.Ohms - request.Target) / request.Target * 100;
    c.Parts = canonical.PartCount();
    c.DistinctValues = canonical.DistinctValues();
    // A network's total rises with every part and scales with all of them.
    const double t = request.TolerancePercent / 100;
    // At 5 % a total of 1000 ohms spans 950 to 1050, so it covers a target of 1040; a target
    // exactly on an edge counts as covered.
    c.Low = c.Ohms * (1 - t);
    c.High = c.Ohms * (1 + t);
    c.CoversTarget = c.Low <= request.Target && request.Target <= c.High;
    c.Network = std::move(canonical);
    return c;
}

namespace {

// Comparing whole ranks keeps the order transitive, as sorting and the heap need. A test for
// "nearly equal" errors would not: a could tie with b and b with c, yet a not with c.
bool RanksBefore(const TCombination& a, double rankA, const TCombination& b, double rankB) {
    if (rankA != rankB) return rankA < rankB;
    if (a.Parts != b.Parts) return a.Parts < b.Parts;
    if (a.DistinctValues != b.DistinctValues) return a.DistinctValues < b.DistinctValues;
    return Compare(a.Network, b.Network) < 0;
}

} // namespace

bool RanksBefore(const TCombination& a, const TCombination& b, double target) {
    return RanksBefore(a, ErrorRank(a.Ohms, target), b, ErrorRank(b.Ohms, target));
}

bool RanksBefore(const TCombination& a, const TCombination& b) {
    return RanksBefore(a, a.Rank, b, b.Rank);
}

TWindow RankWindow(double target, double worstError, int worstParts, int parts) {
    const double worstRank = std::nearbyint(worstError);
    // Ranks are whole; an error up to half a quantum past one keeps its rank.
    const double reach =
        (parts <= worstParts ? worstRank + 0.5 : worstRank - 0.5) + RankEdgeMargin(worstError);
    // With the worst at rank 0, a network of more parts cannot do better; Low above High marks the
    // window as empty.
    if (reach < 0) return {1, 0};
    // Errors are logarithms of a ratio, so the window is the target divided and multiplied by one
    // factor.
    const double spread = std::exp(reach * kTieQuantum);
    return {target / spread, target * spread};
}

void TBestList::Offer(const TNetwork& network) {
    TCombination c = MakeCombination(Canonical(network), request);
    if (!best.Enters(c) || kept.count(c.Network) > 0) return;
    // The copy goes into the set before c is moved from below. The set must mirror the heap: a
    // network pushed out is erased, or it would go on being taken for a duplicate.
    kept.insert(c.Network);
    if (const std::optional<TCombination> out = best.Keep(std::move(c))) kept.erase(out->Network);
    if (best.Full()) {
        const TCombination& worst = best.Worst();
        const double error = TieError(worst.Ohms, request.Target);
        for (int parts = 1; parts < static_cast<int>(windows.size()); ++parts)
            windows[parts] = RankWindow(request.Target, error, worst.Parts, parts);
        // One part against a worst of zero parts always takes the stricter branch of RankWindow,
        // which leaves only totals of a better rank.
        closer = RankWindow(request.Target, error, 0, 1);
        Judge();
    }
}
