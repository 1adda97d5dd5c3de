#pragma once
// Which parts make a resistance: the best series–parallel networks of one to
// four parts from a set of values (an E-series over a range of decades, or a
// stock list), found exactly: no network left out has a smaller error than
// the worst one returned.

#include "seriesparallel/core/Bounds.h"
#include "seriesparallel/core/Network.h"

#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

enum class TFinderSeries { E3, E6, E12, E24, E48, E96, E192 };

struct TFinderSeriesInfo {
    TFinderSeries Series;
    const char* Name;
    double TolerancePercent; // as parts of the series are usually marked
};

inline constexpr std::array<TFinderSeriesInfo, 7> kFinderSeries{{
    {TFinderSeries::E3, "E3", 20},
    {TFinderSeries::E6, "E6", 20},
    {TFinderSeries::E12, "E12", 10},
    {TFinderSeries::E24, "E24", 5},
    {TFinderSeries::E48, "E48", 2},
    {TFinderSeries::E96, "E96", 1},
    {TFinderSeries::E192, "E192", 0.5},
}};

// "E24" in any letter case.
std::optional<TFinderSeries> FinderSeriesNamed(const QString& name);
const TFinderSeriesInfo& SeriesInfo(TFinderSeries series);

// The values of a series from `minOhms` to `maxOhms`, both included, ascending;
// each is exactly the decimal it stands for, rounded once (4.7, not 47 × 0.1).
std::vector<double> SeriesValues(TFinderSeries series, double minOhms = 1, double maxOhms = 1e7);

// The values without the excluded ones (equal to a part in a million).
std::vector<double> WithoutValues(std::vector<double> values, std::span<const double> excluded);

// A stock list: one value per line in any notation the typed-value reader
// takes, blank lines and `#` comments skipped. On a line that is no value,
// or a value no part has (outside kPartOhms), BadLine (from 1), its text and
// which of the two; otherwise the values, sorted and unique.
struct TStockList {
    std::vector<double> Values;
    int BadLine = 0;
    QString BadText;
    bool BadIsBeyondParts = false;
};
TStockList ReadStockList(const QString& text);

// Two parts in parallel as the search works them out: quickly, in doubles;
// a network's own total is worked out once it is kept (Canonical).
inline double QuickParallel(double a, double b) {
    return a * b / (a + b);
}

// A search asked to stop unwinds with this; the searches catch it.
struct TSearchCancelled {};

// A larger set would make the two-part table grow past what is reasonable.
inline constexpr size_t kMaxFinderValues = 2500;

// The values (sorted, unique, positive) and, built on first use, every
// two-part network of them sorted by total. The totals sit in one plain array
// of doubles, apart from the parts that make them, so that the searches walk
// contiguous memory.
class TPartTable {
  public:
    struct TPair {
        double Ohms;
        std::uint16_t A, B; // indices into Values(), A <= B
        bool Parallel;
    };
    // Throws std::invalid_argument when there are no values or more than
    // kMaxFinderValues, or when one lies outside kPartOhms.
    explicit TPartTable(std::vector<double> values);
    const std::vector<double>& Values() const { return values; }
    // The pairs' totals, ascending. Safe to call from several threads; the
    // first call builds the table, and stops with TSearchCancelled when
    // `cancel` is set meanwhile (the next call builds it again).
    std::span<const double> Totals(const std::atomic<bool>* cancel = nullptr) const;
    size_t PairCount() const { return Totals().size(); }
    TPair Pair(size_t i) const;
    // The first pair whose total is not below `ohms` (PairCount() if none),
    // found through an index of the totals' leading bits.
    size_t FirstPairFrom(double ohms) const;
    // Asks the processor to fetch where FirstPairFrom(ohms) will look, so that
    // a later look-up finds its totals in the cache.
    void Prefetch(double ohms) const;
    size_t PairBytes() const {
        return count * (sizeof(double) + sizeof(std::uint32_t)) +
               buckets.capacity() * sizeof(std::uint32_t);
    }

  private:
    void Build(const std::atomic<bool>* cancel) const;
    std::vector<double> values;
    mutable std::once_flag built;
    struct TFree {
        void operator()(void* block) const { std::free(block); }
    };
    mutable size_t count = 0;
    mutable std::unique_ptr<double[], TFree> totals;
    // A | B << kMakerShift | parallel << 2 kMakerShift, for each total.
    mutable std::unique_ptr<std::uint32_t[], TFree> makers;
    // Where the totals of each bucket start: a bucket holds the totals whose
    // bit patterns (monotone for positive doubles) agree above a shift.
    mutable std::vector<std::uint32_t> buckets;
    mutable std::uint64_t firstKey = 0;
    mutable int shift = 0;
    std::uint64_t Key(double positive) const {
        return std::bit_cast<std::uint64_t>(positive) >> shift;
    }
};

TNetwork PairNetwork(const TPartTable& table, const TPartTable::TPair& pair);
TNetwork PairNetwork(const TPartTable& table, size_t pair);

struct TCombination {
    TNetwork Network; // canonical
    double Ohms;
    double ErrorPercent; // (Ohms - target) / target × 100
    int Parts;
    int DistinctValues;
    double Low, High; // the total with every part at the edge of its tolerance
    bool CoversTarget;
    double Rank; // ErrorRank against the target it was made for
};

struct TFindRequest {
    double Target = 0;
    int MaxParts = 2; // 1..4
    int Top = 10;
    double TolerancePercent = 5;
};

// The result for one canonical network.
TCombination MakeCombination(TNetwork canonical, const TFindRequest& request);

// Totals closer than this, as a fraction of themselves, are a tie, so that
// one network written two ways, or two networks of one total, rank by their
// parts.
inline constexpr double kTieQuantum = 1e-12;

// How far `value` lies from `target`, as the logarithm of their ratio in tie
// quanta: twice the target and half of it are equally far, and a total a
// millionth of the target is farther than one a thousandth of it. Finite
// for any two positive numbers.
inline double TieError(double value, double target) {
    const double ratio = value / target;
    const double distance =
        ratio > 0 && std::isfinite(ratio) ? std::log(ratio) : std::log(value) - std::log(target);
    return std::abs(distance) / kTieQuantum;
}
// Its rank: equal ranks tie.
inline double ErrorRank(double value, double target) {
    return std::nearbyint(TieError(value, target));
}
// A quick figure may differ from the canonical one in its last bits (a few
// parts in 10^16), so an error within a hundredth of a quantum from a
// rounding edge has no sure rank.
inline double RankEdgeMargin(double tieError) {
    return 0.01 + tieError * 1e-13;
}
inline bool NearRankEdge(double tieError) {
    return std::abs(tieError - std::floor(tieError) - 0.5) < RankEdgeMargin(tieError);
}

// The ranking: smaller error (as above, to a part in 10^12), then fewer
// parts, then fewer distinct values, then the networks' own order.
bool RanksBefore(const TCombination& a, const TCombination& b, double target);
// The same for two made for one target, by the ranks they carry.
bool RanksBefore(const TCombination& a, const TCombination& b);

// The best `Top` distinct networks of at most MaxParts parts, best first.
// Throws std::invalid_argument for a target outside kTargetOhms, MaxParts
// outside 1..4 or Top below 1. Returns empty when `cancel` is set.
std::vector<TCombination> FindCombinations(const TPartTable& table, const TFindRequest& request,
                                           const std::atomic<bool>* cancel = nullptr);
