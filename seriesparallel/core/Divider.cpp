#include "seriesparallel/core/Divider.h"

#include "seriesparallel/core/BestList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <stdexcept>

namespace {

// Of equally good dividers, the one whose R1 + R2 lies nearest 10 kΩ, in
// decades: the impedance a divider usually has, which neither draws amperes
// nor makes a high-impedance node of the output.
double TotalRank(double total) {
    return std::abs(std::log10(total / 10e3));
}

// R2 / R1 for a ratio R2 / (R1 + R2): the dividers are ranked by how far
// their legs' ratio lies from this, in TieError's logarithmic measure. Unlike
// the ratio itself it does not crowd against 1: at a ratio of 0.999999 it
// still tells an R1 of a millionth of R2 from one of two millionths, which
// the ratio's own error (a part in 10^12 of it) could not.
double LegRatio(double ratio) {
    return ratio / (1 - ratio);
}

class TBestDividers {
  public:
    explicit TBestDividers(const TDividerRequest& request)
        : request(request), legs(LegRatio(request.Ratio)),
          best(static_cast<size_t>(request.Top), {}) {}
    // Whether a divider of this legs' ratio R2 / R1 and part count may still
    // enter the list.
    bool Admits(double legRatio, int parts) const { return windows[parts].Holds(legRatio); }
    bool Closed(int parts) const { return windows[parts].Empty(); }
    // Whether a divider, known by its quick legs' ratio and total, surely
    // ranks no better than the worst one kept, so that its networks need not
    // be built: many dividers meet a round ratio exactly and differ only
    // further down the ranking.
    bool SurelyBeaten(double legRatio, int parts, int distinct, double total) const {
        if (!best.Full()) return false;
        const TDivider& worst = best.Worst();
        const double e = TieError(legRatio, legs);
        if (NearRankEdge(e)) return false;
        const double rank = std::nearbyint(e);
        if (rank != worst.Rank) return rank > worst.Rank;
        if (parts != worst.Parts) return parts > worst.Parts;
        if (distinct != worst.DistinctValues) return distinct > worst.DistinctValues;
        return TotalRank(total) > worst.TotalRank + 1e-9;
    }
    void Offer(TNetwork r1, TNetwork r2) {
        TDivider d = MakeDivider(Canonical(std::move(r1)), Canonical(std::move(r2)), request);
        if (!best.Enters(d)) return;
        best.Keep(std::move(d));
        if (best.Full()) {
            const TDivider& worst = best.Worst();
            const double error = TieError(worst.R2.Ohms / worst.R1.Ohms, legs);
            for (int parts = 2; parts < static_cast<int>(windows.size()); ++parts)
                windows[parts] = RankWindow(legs, error, worst.Parts, parts);
        }
    }
    std::vector<TDivider> Take() { return best.Take(); }

  private:
    struct TOrder {
        bool operator()(const TDivider& a, const TDivider& b) const {
            return DividerRanksBefore(a, b);
        }
    };
    TDividerRequest request;
    double legs;
    TKeptBest<TDivider, TOrder> best;
    std::array<TWindow, 5> windows{}; // by part count, 2 to 4
};

// One leg's choices, ascending: the single parts or the pairs of the table.
struct TLegs {
    std::span<const double> Ohms;
    int Parts;
    // The indices of a choice's values, the second -1 for a single part.
    std::function<std::array<int, 2>(size_t)> Values;
    std::function<TNetwork(size_t)> Network;
};

TLegs Singles(const TPartTable& table) {
    const std::vector<double>& v = table.Values();
    return {v, 1,
            [](size_t i) {
                return std::array<int, 2>{static_cast<int>(i), -1};
            },
            [&v](size_t i) { return TNetwork::Single(v[i]); }};
}

TLegs Pairs(const TPartTable& table) {
    return {table.Totals(), 2,
            [&table](size_t i) {
                const TPartTable::TPair p = table.Pair(i);
                return std::array<int, 2>{p.A, p.B};
            },
            [&table](size_t i) { return PairNetwork(table, i); }};
}

// How many different values the two legs use.
int DistinctOf(std::array<int, 2> top, std::array<int, 2> bottom) {
    std::array<int, 4> all{top[0], top[1], bottom[0], bottom[1]};
    std::sort(all.begin(), all.end());
    int distinct = 0;
    for (size_t k = 0; k < all.size(); ++k)
        if (all[k] >= 0 && (k == 0 || all[k] != all[k - 1])) ++distinct;
    return distinct;
}

// Every R1 of `top` with the R2 of `bottom` around the target ratio. As R1
// rises, the matching R2 and the limits the total range sets only move one
// way, so each is walked rather than searched.
void Search(const TLegs& top, const TLegs& bottom, const TDividerRequest& request,
            TBestDividers& best, TCancelCheck& check) {
    const double target = LegRatio(request.Ratio);
    const int parts = top.Parts + bottom.Parts;
    const bool ranged = request.TotalMax > 0;
    const std::span<const double> b = bottom.Ohms;
    const size_t nb = b.size();
    size_t boundary = 0, lo = nb, hi = nb;
    for (size_t i = 0; i < top.Ohms.size() && !best.Closed(parts); ++i) {
        check.Step();
        const double a = top.Ohms[i];
        if (ranged && a >= request.TotalMax) break;
        // R2 / R1, rising with R2.
        const auto legs = [&](size_t j) { return b[j] / a; };
        // It falls as R1 rises: once the largest R2 is too low, stop.
        if (legs(nb - 1) < target && !best.Admits(legs(nb - 1), parts)) break;
        while (boundary < nb && legs(boundary) < target)
            ++boundary;
        if (ranged) {
            while (lo > 0 && b[lo - 1] >= request.TotalMin - a)
                --lo;
            while (hi > 0 && b[hi - 1] > request.TotalMax - a)
                --hi;
        } else {
            lo = 0;
        }
        if (lo >= hi) continue;
        const size_t start = std::clamp(boundary, lo, hi);
        const auto offer = [&](size_t j) {
            check.Step();
            if (best.SurelyBeaten(legs(j), parts, DistinctOf(top.Values(i), bottom.Values(j)),
                                  a + b[j]))
                return;
            best.Offer(top.Network(i), bottom.Network(j));
        };
        for (size_t j = start; j > lo && best.Admits(legs(j - 1), parts); --j)
            offer(j - 1);
        for (size_t j = start; j < hi && best.Admits(legs(j), parts); ++j)
            offer(j);
    }
}

} // namespace

TDivider MakeDivider(TNetwork r1, TNetwork r2, const TDividerRequest& request) {
    TDivider d;
    const double a = r1.Ohms, b = r2.Ohms;
    d.Ratio = b / (a + b);
    // 3.3 V of 5 V is no exact double: within the tie quantum the ratio is met.
    d.Rank = ErrorRank(b / a, LegRatio(request.Ratio));
    d.TotalRank = TotalRank(a + b);
    d.ErrorPercent = d.Rank == 0 ? 0 : (d.Ratio - request.Ratio) / request.Ratio * 100;
    d.Vout = request.Vin * d.Ratio;
    d.Current = request.Vin / (a + b);
    const double t = request.TolerancePercent / 100;
    d.VoutLow = request.Vin * b * (1 - t) / (a * (1 + t) + b * (1 - t));
    d.VoutHigh = request.Vin * b * (1 + t) / (a * (1 - t) + b * (1 + t));
    d.Parts = r1.PartCount() + r2.PartCount();
    std::vector<double> values = r1.PartValues();
    const std::vector<double> bottom = r2.PartValues();
    values.insert(values.end(), bottom.begin(), bottom.end());
    std::sort(values.begin(), values.end());
    d.DistinctValues = static_cast<int>(std::unique(values.begin(), values.end()) - values.begin());
    d.R1 = std::move(r1);
    d.R2 = std::move(r2);
    return d;
}

namespace {

bool RanksBefore(const TDivider& a, double rankA, const TDivider& b, double rankB) {
    if (rankA != rankB) return rankA < rankB;
    if (a.Parts != b.Parts) return a.Parts < b.Parts;
    if (a.DistinctValues != b.DistinctValues) return a.DistinctValues < b.DistinctValues;
    if (a.TotalRank != b.TotalRank) return a.TotalRank < b.TotalRank;
    if (const int order = Compare(a.R1, b.R1)) return order < 0;
    return Compare(a.R2, b.R2) < 0;
}

} // namespace

bool DividerRanksBefore(const TDivider& a, const TDivider& b, double ratio) {
    const double legs = LegRatio(ratio);
    return RanksBefore(a, ErrorRank(a.R2.Ohms / a.R1.Ohms, legs), b,
                       ErrorRank(b.R2.Ohms / b.R1.Ohms, legs));
}

bool DividerRanksBefore(const TDivider& a, const TDivider& b) {
    return RanksBefore(a, a.Rank, b, b.Rank);
}

std::vector<TDivider> FindDividers(const TPartTable& table, const TDividerRequest& request,
                                   const std::atomic<bool>* cancel) {
    if (!(request.Ratio > 0 && request.Ratio < 1))
        throw std::invalid_argument("the ratio must lie between 0 and 1");
    if (!kDividerVolts.Holds(request.Vin))
        throw std::invalid_argument("the input voltage must lie within the divider's voltages");
    if (request.PartsPerLeg < 1 || request.PartsPerLeg > 2)
        throw std::invalid_argument("each leg has 1 or 2 parts");
    if (request.Top < 1) throw std::invalid_argument("at least one result must be asked for");
    if (request.TotalMax > 0 && !(request.TotalMin <= request.TotalMax))
        throw std::invalid_argument("the total range is empty");

    TBestDividers best(request);
    TCancelCheck check(cancel);
    try {
        const TLegs singles = Singles(table);
        Search(singles, singles, request, best, check);
        if (request.PartsPerLeg == 2) {
            table.Totals(cancel);
            const TLegs pairs = Pairs(table);
            Search(singles, pairs, request, best, check);
            Search(pairs, singles, request, best, check);
            Search(pairs, pairs, request, best, check);
        }
    } catch (const TSearchCancelled&) {
        return {};
    }
    return check.Cancelled() ? std::vector<TDivider>{} : best.Take();
}
