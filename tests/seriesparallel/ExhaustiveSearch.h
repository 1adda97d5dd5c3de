#pragma once
// The plain answer to the finder's questions, to hold the fast search to:
// every network of up to N parts built one by one, all of them ranked.

#include "seriesparallel/core/Divider.h"

#include <algorithm>
#include <vector>

namespace Exhaustive {

// Every series–parallel network of exactly `parts` parts, in every way of
// joining two smaller ones (one network may come more than once).
inline std::vector<TNetwork> Networks(const std::vector<double>& values, int parts) {
    std::vector<TNetwork> nets;
    if (parts == 1) {
        for (const double v : values)
            nets.push_back(TNetwork::Single(v));
        return nets;
    }
    for (int left = 1; left < parts; ++left) {
        const std::vector<TNetwork> a = Networks(values, left), b = Networks(values, parts - left);
        for (const TNetwork& x : a)
            for (const TNetwork& y : b)
                for (const auto kind : {TNetwork::Series, TNetwork::Parallel})
                    nets.push_back(TNetwork::Join(kind, x, y));
    }
    return nets;
}

// Every distinct network of up to `parts` parts, canonical, in the networks' order.
inline std::vector<TNetwork> UpTo(const std::vector<double>& values, int parts) {
    std::vector<TNetwork> all;
    for (int k = 1; k <= parts; ++k)
        for (TNetwork& n : Networks(values, k))
            all.push_back(Canonical(std::move(n)));
    std::sort(all.begin(), all.end(),
              [](const TNetwork& a, const TNetwork& b) { return Compare(a, b) < 0; });
    all.erase(std::unique(all.begin(), all.end(),
                          [](const TNetwork& a, const TNetwork& b) { return Compare(a, b) == 0; }),
              all.end());
    return all;
}

// All networks of a set, built once and ranked for each question.
class TAllNetworks {
  public:
    TAllNetworks(const std::vector<double>& values, int parts) {
        for (TNetwork& n : UpTo(values, parts))
            all.push_back(MakeCombination(std::move(n), {1, parts, 1, 0}));
    }
    std::vector<TCombination> Best(const TFindRequest& request) const {
        std::vector<const TCombination*> ranked;
        for (const TCombination& c : all)
            if (c.Parts <= request.MaxParts) ranked.push_back(&c);
        const size_t top = std::min(ranked.size(), static_cast<size_t>(request.Top));
        std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(top),
                          ranked.end(), [&](const TCombination* a, const TCombination* b) {
                              return RanksBefore(*a, *b, request.Target);
                          });
        std::vector<TCombination> best;
        for (size_t i = 0; i < top; ++i)
            best.push_back(MakeCombination(ranked[i]->Network, request));
        return best;
    }

  private:
    std::vector<TCombination> all;
};

inline std::vector<TDivider> Dividers(const std::vector<double>& values,
                                      const TDividerRequest& request) {
    const std::vector<TNetwork> legs = UpTo(values, request.PartsPerLeg);
    std::vector<TDivider> all;
    for (const TNetwork& r1 : legs) {
        for (const TNetwork& r2 : legs) {
            const double total = r1.Ohms + r2.Ohms;
            if (request.TotalMax > 0 && (total < request.TotalMin || total > request.TotalMax))
                continue;
            all.push_back(MakeDivider(r1, r2, request));
        }
    }
    std::sort(all.begin(), all.end(), [&](const TDivider& a, const TDivider& b) {
        return DividerRanksBefore(a, b, request.Ratio);
    });
    if (all.size() > static_cast<size_t>(request.Top)) all.resize(request.Top);
    return all;
}

} // namespace Exhaustive
