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
#include <set>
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

// The values a candidate may take and still enter a full list of results.
struct TWindow {
    double Low = 0, High = std::numeric_limits<double>::infinity();
    bool Holds(double x) const { return x >= Low && x <= High; }
    bool Empty() const { return !(Low <= High); }
};

// The window around `target` for a candidate of `parts` parts, when the worst
// result kept has the tie error `worstError` and `worstParts` parts: as good
// a rank with no more parts, or a better one with more; with the margin of a
// quick figure.
TWindow RankWindow(double target, double worstError, int worstParts, int parts);

// Looks at a cancel flag once every so many steps of a search, so that even a
// search that lingers in one place stops within a millisecond or so.
class TCancelCheck {
  public:
    explicit TCancelCheck(const std::atomic<bool>* flag) : flag(flag) {}
    void Step() {
        if (flag && (++steps & 0x3ff) == 0 && flag->load(std::memory_order_relaxed))
            throw TSearchCancelled{};
    }
    bool Cancelled() const { return flag && flag->load(); }

  private:
    const std::atomic<bool>* flag;
    std::uint32_t steps = 0;
};

// The best `Top` distinct networks of at most MaxParts parts, best first.
// Throws std::invalid_argument for a target outside kTargetOhms, MaxParts
// outside 1..4 or Top below 1. Returns empty when `cancel` is set.
std::vector<TCombination> FindCombinations(const TPartTable& table, const TFindRequest& request,
                                           const std::atomic<bool>* cancel = nullptr);

// The best `top` of what is offered, as a heap with the worst on top, so
// that each one kept costs the logarithm of `top` rather than a shift of the
// whole list. `Before` orders them, the better first.
template <class T, class Before> class TKeptBest {
  public:
    TKeptBest(size_t top, Before before) : top(top), before(std::move(before)) {}
    bool Full() const { return items.size() >= top; }
    const T& Worst() const { return items.front(); }
    // Whether `item` would be kept: there is room, or it ranks before the worst.
    bool Enters(const T& item) const { return !Full() || before(item, items.front()); }
    // Keeps `item` (which Enters), and gives back the one it pushed out.
    std::optional<T> Keep(T item) {
        items.push_back(std::move(item));
        std::push_heap(items.begin(), items.end(), before);
        if (items.size() <= top) return std::nullopt;
        std::pop_heap(items.begin(), items.end(), before);
        T out = std::move(items.back());
        items.pop_back();
        return out;
    }
    // Best first.
    std::vector<T> Take() {
        std::sort_heap(items.begin(), items.end(), before);
        return std::move(items);
    }

  private:
    size_t top;
    Before before;
    std::vector<T> items;
};

// The best results so far: at most `top`, best first, no network twice.
class TBestList {
  public:
    TBestList(const TFindRequest& request)
        : request(request), best(static_cast<size_t>(request.Top), {}) {}
    double Target() const { return request.Target; }
    bool Full() const { return best.Full(); }
    // Whether a network of this (approximate) total and part count may still
    // enter the list.
    bool Admits(double ohms, int parts) const { return windows[parts].Holds(ohms); }
    // The totals a network of `parts` parts may still have (all until full).
    const TWindow& Window(int parts) const { return windows[parts]; }
    // Whether the list is full and its worst is a network of four parts and
    // at most two distinct values: another of four parts that only ties with
    // it in error must then have no more values, and all those have been
    // offered. At a target that thousands of millions of networks meet alike
    // (values crowded on a fine grid) the four-part searches then walk only
    // the totals of a better error (Closer).
    bool TiesNeedFewValues() const { return fewValues; }
    // Said once every network of four parts and two values at most that the
    // window holds has been offered.
    void TwoValueNetworksOffered() {
        twoValuesOffered = true;
        crowded = false;
        Judge();
    }
    // Whether so many networks have tied with the worst kept that offering
    // those few first (and walking only what is closer) pays; a search that
    // meets no crowd never spends the time.
    bool Crowded() const { return crowded; }
    // The totals of a better error than the worst kept.
    const TWindow& Closer() const { return closer; }
    // Whether a network of this quick total, part count and number of
    // distinct values (asked only when it matters) surely ranks no better than
    // the worst one kept, so that it need not be built: near a round target
    // many networks tie.
    template <class D> bool SurelyBeaten(double ohms, int parts, const D& distinct) const {
        if (!best.Full()) return false;
        const TCombination& worst = best.Worst();
        const double e = TieError(ohms, request.Target);
        if (NearRankEdge(e)) return false;
        const double rank = std::nearbyint(e);
        if (rank != worst.Rank) return rank > worst.Rank;
        if (++ties == kCrowd && !twoValuesOffered) crowded = true;
        if (parts != worst.Parts) return parts > worst.Parts;
        const int d = distinct();
        if (d != worst.DistinctValues) return d > worst.DistinctValues;
        // The networks' order puts the larger total first; a quick total is
        // within a few parts in 10^16 of the network's own.
        return ohms < worst.Ohms * (1 - 1e-14);
    }
    void Offer(const TNetwork& network);
    std::vector<TCombination> Take() { return best.Take(); }

  private:
    struct TOrder {
        bool operator()(const TCombination& a, const TCombination& b) const {
            return RanksBefore(a, b);
        }
    };
    struct TNetworkOrder {
        bool operator()(const TNetwork& a, const TNetwork& b) const { return Compare(a, b) < 0; }
    };
    TFindRequest request;
    TKeptBest<TCombination, TOrder> best;
    std::set<TNetwork, TNetworkOrder> kept; // the networks in `best`
    std::array<TWindow, 5> windows{};       // by part count, 1 to 4
    // Sets fewValues from the worst kept.
    void Judge() {
        fewValues = twoValuesOffered && best.Full() && best.Worst().Parts == 4 &&
                    best.Worst().DistinctValues <= 2;
    }
    static constexpr std::uint64_t kCrowd = 1 << 16;
    TWindow closer;
    bool twoValuesOffered = false, fewValues = false;
    mutable bool crowded = false;
    mutable std::uint64_t ties = 0; // networks found tied with the worst kept
};
