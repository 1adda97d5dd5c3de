#pragma once
// What a search keeps as it goes: the best results so far, the window of
// totals that may still enter them, and the check that stops it when asked.

#include "seriesparallel/core/Combine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <vector>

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
