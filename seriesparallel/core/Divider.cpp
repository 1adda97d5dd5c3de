#include "seriesparallel/core/Divider.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

constexpr double kErrorQuantum = 1e-12;

double ErrorRank(double ratio, double target) {
    return std::nearbyint(std::abs(ratio - target) / target / kErrorQuantum);
}

class TBestDividers {
  public:
    explicit TBestDividers(const TDividerRequest& request) : request(request) {}
    bool Admits(double ratio) const {
        return bound < 0 ||
               std::abs(ratio - request.Ratio) <= bound + request.Ratio * 10 * kErrorQuantum;
    }
    void Offer(TNetwork r1, TNetwork r2) {
        TDivider d = MakeDivider(Canonical(std::move(r1)), Canonical(std::move(r2)), request);
        const auto top = static_cast<size_t>(request.Top);
        const auto before = [&](const TDivider& x, const TDivider& y) {
            return DividerRanksBefore(x, y, request.Ratio);
        };
        if (best.size() == top && !before(d, best.back())) return;
        best.insert(std::upper_bound(best.begin(), best.end(), d, before), std::move(d));
        if (best.size() > top) best.pop_back();
        if (best.size() == top) bound = std::abs(best.back().Ratio - request.Ratio);
    }
    std::vector<TDivider> Take() { return std::move(best); }

  private:
    TDividerRequest request;
    std::vector<TDivider> best;
    double bound = -1;
};

// One leg's choices, ascending: the single parts or the pairs of the table.
struct TLegs {
    size_t Size;
    std::function<double(size_t)> Ohms;
    std::function<TNetwork(size_t)> Network;
};

TLegs Singles(const TPartTable& table) {
    const std::vector<double>& v = table.Values();
    return {v.size(), [&v](size_t i) { return v[i]; },
            [&v](size_t i) { return TNetwork::Single(v[i]); }};
}

TLegs Pairs(const TPartTable& table) {
    const std::vector<TPartTable::TPair>& p = table.Pairs();
    return {p.size(), [&p](size_t i) { return p[i].Ohms; },
            [&table, &p](size_t i) { return PairNetwork(table, p[i]); }};
}

// Every R1 of `top` with the R2 of `bottom` around the target ratio. As R1
// rises, the matching R2 and the limits the total range sets only move one
// way, so each is walked rather than searched.
void Search(const TLegs& top, const TLegs& bottom, const TDividerRequest& request,
            TBestDividers& best, const std::atomic<bool>* cancel) {
    const double r = request.Ratio;
    const bool ranged = request.TotalMax > 0;
    // Copies of the bottom leg's totals keep the inner walks off std::function.
    std::vector<double> b(bottom.Size);
    for (size_t j = 0; j < b.size(); ++j)
        b[j] = bottom.Ohms(j);
    const size_t nb = b.size();
    size_t boundary = 0, lo = nb, hi = nb;
    for (size_t i = 0; i < top.Size; ++i) {
        if ((i & 0xfff) == 0 && cancel && cancel->load(std::memory_order_relaxed)) return;
        const double a = top.Ohms(i);
        if (ranged && a >= request.TotalMax) break;
        const auto ratio = [&](size_t j) { return b[j] / (a + b[j]); };
        // The ratio falls as R1 rises: once the largest R2 is too low, stop.
        if (ratio(nb - 1) < r && !best.Admits(ratio(nb - 1))) break;
        while (boundary < nb && ratio(boundary) < r)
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
        const auto offer = [&](size_t j) { best.Offer(top.Network(i), bottom.Network(j)); };
        for (size_t j = start; j > lo && best.Admits(ratio(j - 1)); --j)
            offer(j - 1);
        for (size_t j = start; j < hi && best.Admits(ratio(j)); ++j)
            offer(j);
    }
}

} // namespace

TDivider MakeDivider(TNetwork r1, TNetwork r2, const TDividerRequest& request) {
    TDivider d;
    const double a = r1.Ohms, b = r2.Ohms;
    d.Ratio = b / (a + b);
    // 3.3 V of 5 V is no exact double: within the tie quantum the ratio is met.
    d.ErrorPercent = ErrorRank(d.Ratio, request.Ratio) == 0
                         ? 0
                         : (d.Ratio - request.Ratio) / request.Ratio * 100;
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

bool DividerRanksBefore(const TDivider& a, const TDivider& b, double ratio) {
    const double ea = ErrorRank(a.Ratio, ratio), eb = ErrorRank(b.Ratio, ratio);
    if (ea != eb) return ea < eb;
    if (a.Parts != b.Parts) return a.Parts < b.Parts;
    if (a.DistinctValues != b.DistinctValues) return a.DistinctValues < b.DistinctValues;
    if (const int order = Compare(a.R1, b.R1)) return order < 0;
    return Compare(a.R2, b.R2) < 0;
}

std::vector<TDivider> FindDividers(const TPartTable& table, const TDividerRequest& request,
                                   const std::atomic<bool>* cancel) {
    if (!(request.Ratio > 0 && request.Ratio < 1))
        throw std::invalid_argument("the ratio must lie between 0 and 1");
    if (!(request.Vin > 0) || !std::isfinite(request.Vin))
        throw std::invalid_argument("the input voltage must be a positive number");
    if (request.PartsPerLeg < 1 || request.PartsPerLeg > 2)
        throw std::invalid_argument("each leg has 1 or 2 parts");
    if (request.Top < 1) throw std::invalid_argument("at least one result must be asked for");
    if (request.TotalMax > 0 && !(request.TotalMin <= request.TotalMax))
        throw std::invalid_argument("the total range is empty");

    TBestDividers best(request);
    const TLegs singles = Singles(table);
    Search(singles, singles, request, best, cancel);
    if (request.PartsPerLeg == 2) {
        const TLegs pairs = Pairs(table);
        Search(singles, pairs, request, best, cancel);
        Search(pairs, singles, request, best, cancel);
        Search(pairs, pairs, request, best, cancel);
    }
    if (cancel && cancel->load()) return {};
    return best.Take();
}
