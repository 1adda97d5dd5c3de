// The search for the best networks: one part, then pairs, then a part with
// a pair, then two pairs and a part with a three-part network, each stage
// walking only the totals its window still admits.
#include "seriesparallel/core/Combine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using N = TNetwork;

// How many look-ups into the pairs are under way at once.
constexpr size_t kLookAhead = 8;

// The first index in [lo, hi) where the increasing f reaches the target.
template <class F> size_t Boundary(size_t lo, size_t hi, double target, const F& f) {
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (f(mid) < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The same, knowing that it lies at or below `from`: galloping down from the
// previous answer costs the logarithm of the distance moved.
template <class F> size_t BoundaryBelow(size_t lo, size_t from, double target, const F& f) {
    size_t hi = from, step = 1;
    while (hi - lo > step) {
        const size_t probe = hi - step;
        if (f(probe) < target) return Boundary(probe + 1, hi, target, f);
        hi = probe;
        step *= 2;
    }
    return Boundary(lo, hi, target, f);
}

// How many different values among four value indices.
int DistinctOf(std::array<int, 4> all) {
    std::sort(all.begin(), all.end());
    return static_cast<int>(std::unique(all.begin(), all.end()) - all.begin());
}

// Offers the indices of [lo, hi) around the boundary, outward on both sides
// while the list still admits their totals for networks of `parts` parts; f
// rises with the index, so the error only grows on the way out.
template <class F, class O>
void ScanAround(size_t lo, size_t hi, size_t boundary, const F& f, const TBestList& best, int parts,
                TCancelCheck& cancel, const O& offer) {
    for (size_t i = boundary; i > lo && best.Admits(f(i - 1), parts); --i) {
        cancel.Step();
        offer(i - 1);
    }
    for (size_t i = boundary; i < hi && best.Admits(f(i), parts); ++i) {
        cancel.Step();
        offer(i);
    }
}

using N = TNetwork;

// Three parts: one part in series or in parallel with any pair.
void SearchThree(const TPartTable& table, TBestList& best, TCancelCheck& check) {
    const std::vector<double>& v = table.Values();
    const std::span<const double> p = table.Totals();
    const size_t m = p.size();
    const double target = best.Target();
    for (const N::TKind kind : {N::Series, N::Parallel}) {
        for (size_t c = 0; c < v.size() && !best.Window(3).Empty(); ++c) {
            check.Step();
            const double vc = v[c];
            const auto f = [&](size_t i) {
                return kind == N::Series ? vc + p[i] : QuickParallel(vc, p[i]);
            };
            ScanAround(0, m, Boundary(0, m, target, f), f, best, 3, check, [&](size_t i) {
                best.Offer(N::Join(kind, N::Single(vc), PairNetwork(table, i)));
            });
        }
    }
}

// Four parts, two pairs joined: pair i with every pair j >= i. As i rises the
// matching j only falls, so its search starts from the last one.
void SearchTwoPairs(const TPartTable& table, TBestList& best, TCancelCheck& check) {
    const std::span<const double> p = table.Totals();
    const size_t m = p.size();
    const double target = best.Target();
    for (const N::TKind kind : {N::Series, N::Parallel}) {
        if (best.Window(4).Empty()) return;
        size_t boundary = m;
        // x ‖ y stays below x: the smaller pair must reach the window on its own.
        size_t i = kind == N::Series ? 0 : table.FirstPairFrom(best.Window(4).Low);
        for (; i < m; ++i) {
            check.Step();
            const double x = p[i];
            const auto f = [&](size_t j) {
                return kind == N::Series ? x + p[j] : QuickParallel(x, p[j]);
            };
            if (f(i) > target && !best.Admits(f(i), 4)) break;
            boundary = BoundaryBelow(i, std::max(boundary, i), target, f);
            ScanAround(i, m, boundary, f, best, 4, check, [&](size_t j) {
                const auto distinct = [&] {
                    const TPartTable::TPair x = table.Pair(i), y = table.Pair(j);
                    return DistinctOf({x.A, x.B, y.A, y.B});
                };
                if (best.SurelyBeaten(f(j), 4, distinct)) return;
                best.Offer(N::Join(kind, PairNetwork(table, i), PairNetwork(table, j)));
            });
        }
    }
}

// Four parts, one part joined to a three-part network of the other kind:
// a + (b ‖ pair) and a ‖ (b + pair). The other shapes of four are two pairs
// joined.
void SearchOneAndThree(const TPartTable& table, TBestList& best, TCancelCheck& check) {
    const std::vector<double>& v = table.Values();
    const std::span<const double> p = table.Totals();
    const size_t n = v.size(), m = p.size();
    const double target = best.Target();
    for (const N::TKind outer : {N::Series, N::Parallel}) {
        const N::TKind inner = outer == N::Series ? N::Parallel : N::Series;
        for (size_t a = 0; a < n; ++a) {
            check.Step();
            const TWindow window = best.Window(4);
            if (window.Empty()) return;
            const double va = v[a];
            // a + anything exceeds a; a ‖ anything stays below a.
            if (outer == N::Series && va > target && !window.Holds(va)) break;
            if (outer == N::Parallel && va < target && !window.Holds(va)) continue;
            // The three-part network q that a needs (a + q or a ‖ q = total),
            // and the range of q the window admits.
            const auto needed = [&](double total) {
                if (outer == N::Series) return total - va;
                if (total <= 0) return 0.0;
                return total >= va ? std::numeric_limits<double>::infinity()
                                   : va * total / (va - total);
            };
            // b ‖ pair stays below b, so b reaches the lowest q; b + pair
            // exceeds b, so b stays under the highest.
            size_t first = 0, last = n;
            if (inner == N::Parallel)
                first = static_cast<size_t>(
                    std::lower_bound(v.begin(), v.end(), needed(window.Low) * (1 - 1e-12)) -
                    v.begin());
            else
                last = static_cast<size_t>(
                    std::upper_bound(v.begin(), v.end(), needed(window.High) * (1 + 1e-12)) -
                    v.begin());
            const double x = needed(target);
            // The pair that makes x with b.
            const auto pairFor = [&](double vb) {
                if (inner == N::Series) return x - vb;
                return vb > x ? vb * x / (vb - x) : std::numeric_limits<double>::infinity();
            };
            for (size_t b = first; b < last; ++b) {
                check.Step();
                const double vb = v[b];
                const auto f = [&](size_t i) {
                    const double three = inner == N::Series ? vb + p[i] : QuickParallel(vb, p[i]);
                    return outer == N::Series ? va + three : QuickParallel(va, three);
                };
                const double lowest = f(0), highest = f(m - 1);
                if (lowest > target && !best.Admits(lowest, 4)) break; // b only grows
                if (highest < target && !best.Admits(highest, 4)) continue;
                // The pair that makes x with b, then the exact boundary near it;
                // the look-up a few values of b ahead is fetched meanwhile, as
                // each one costs a trip to memory.
                if (b + kLookAhead < last) table.Prefetch(pairFor(v[b + kLookAhead]));
                const double need = pairFor(vb);
                size_t at = !(need > 0) ? 0 : std::isinf(need) ? m : table.FirstPairFrom(need);
                while (at > 0 && f(at - 1) >= target)
                    --at;
                while (at < m && f(at) < target)
                    ++at;
                ScanAround(0, m, at, f, best, 4, check, [&](size_t i) {
                    const auto distinct = [&] {
                        const TPartTable::TPair y = table.Pair(i);
                        return DistinctOf({static_cast<int>(a), static_cast<int>(b), y.A, y.B});
                    };
                    if (best.SurelyBeaten(f(i), 4, distinct)) return;
                    best.Offer(N::Join(outer, N::Single(va),
                                       N::Join(inner, N::Single(vb), PairNetwork(table, i))));
                });
            }
        }
    }
}

} // namespace

std::vector<TCombination> FindCombinations(const TPartTable& table, const TFindRequest& request,
                                           const std::atomic<bool>* cancel) {
    const double target = request.Target;
    if (!kTargetOhms.Holds(target))
        throw std::invalid_argument("the target must lie within the targets the finder takes");
    if (request.MaxParts < 1 || request.MaxParts > 4)
        throw std::invalid_argument("the number of parts must be 1 to 4");
    if (request.Top < 1) throw std::invalid_argument("at least one result must be asked for");

    TBestList best(request);
    TCancelCheck check(cancel);
    const std::vector<double>& v = table.Values();
    const size_t n = v.size();
    try {
        // One part.
        {
            const auto f = [&](size_t i) { return v[i]; };
            ScanAround(0, n, Boundary(0, n, target, f), f, best, 1, check,
                       [&](size_t i) { best.Offer(N::Single(v[i])); });
        }
        // Two parts: a with every b >= a.
        for (const N::TKind kind : {N::Series, N::Parallel}) {
            for (size_t a = 0; a < n && request.MaxParts >= 2 && !best.Window(2).Empty(); ++a) {
                check.Step();
                const auto f = [&](size_t b) {
                    return kind == N::Series ? v[a] + v[b] : QuickParallel(v[a], v[b]);
                };
                ScanAround(a, n, Boundary(a, n, target, f), f, best, 2, check, [&](size_t b) {
                    best.Offer(N::Join(kind, N::Single(v[a]), N::Single(v[b])));
                });
            }
        }
        if (request.MaxParts >= 3) SearchThree(table, best, check);
        if (request.MaxParts >= 4) {
            SearchTwoPairs(table, best, check);
            SearchOneAndThree(table, best, check);
        }
    } catch (const TSearchCancelled&) {
        return {};
    }
    return check.Cancelled() ? std::vector<TCombination>{} : best.Take();
}
