// The finder's four-part stages: two pairs joined, and a part joined to a
// three-part network of the other kind.
//
// At a target that very many networks meet alike (values crowded on a fine
// grid, whose sums coincide by the million), the list fills with networks of
// four parts and one or two values, and walking every total that ties with
// its worst would take hours. A four-part network ties with that worst only
// with as few values: once a crowd shows, those are all offered, each shape's
// totals searched value by value, and the stages then walk only the totals
// of a better error.
#include "seriesparallel/core/SearchSteps.h"

#include <cmath>
#include <limits>

namespace finder {

namespace {

// How many look-ups into the pairs are under way at once.
constexpr size_t kLookAhead = 8;

// The value indices [first, last) whose values lie from `low` to `high`,
// with a margin for the last bits of a quick figure.
std::pair<size_t, size_t> ValuesWithin(const std::vector<double>& v, double low, double high) {
    const auto first = std::lower_bound(v.begin(), v.end(), low * (1 - 1e-12));
    const auto last = std::upper_bound(first, v.end(), high * (1 + 1e-12));
    return {static_cast<size_t>(first - v.begin()), static_cast<size_t>(last - v.begin())};
}

// The shapes of four parts, each as its quick total and its network of the
// parts l[0] to l[3]. With any part changed for a larger one the total grows.
double S(double a, double b) {
    return a + b;
}
double P(double a, double b) {
    return QuickParallel(a, b);
}
N Sn(N a, N b) {
    return N::Join(N::Series, std::move(a), std::move(b));
}
N Pn(N a, N b) {
    return N::Join(N::Parallel, std::move(a), std::move(b));
}
struct TShape {
    double (*Total)(const std::array<double, 4>& l);
    N (*Network)(const std::array<N, 4>& l);
};
constexpr std::array<TShape, 10> kShapes{{
    {[](const auto& l) { return S(S(l[0], l[1]), S(l[2], l[3])); },
     [](const auto& l) { return Sn(Sn(l[0], l[1]), Sn(l[2], l[3])); }},
    {[](const auto& l) { return P(P(l[0], l[1]), P(l[2], l[3])); },
     [](const auto& l) { return Pn(Pn(l[0], l[1]), Pn(l[2], l[3])); }},
    {[](const auto& l) { return S(S(P(l[0], l[1]), l[2]), l[3]); },
     [](const auto& l) { return Sn(Sn(Pn(l[0], l[1]), l[2]), l[3]); }},
    {[](const auto& l) { return P(P(S(l[0], l[1]), l[2]), l[3]); },
     [](const auto& l) { return Pn(Pn(Sn(l[0], l[1]), l[2]), l[3]); }},
    {[](const auto& l) { return S(P(l[0], l[1]), P(l[2], l[3])); },
     [](const auto& l) { return Sn(Pn(l[0], l[1]), Pn(l[2], l[3])); }},
    {[](const auto& l) { return P(S(l[0], l[1]), S(l[2], l[3])); },
     [](const auto& l) { return Pn(Sn(l[0], l[1]), Sn(l[2], l[3])); }},
    {[](const auto& l) { return P(S(P(l[0], l[1]), l[2]), l[3]); },
     [](const auto& l) { return Pn(Sn(Pn(l[0], l[1]), l[2]), l[3]); }},
    {[](const auto& l) { return S(P(S(l[0], l[1]), l[2]), l[3]); },
     [](const auto& l) { return Sn(Pn(Sn(l[0], l[1]), l[2]), l[3]); }},
    {[](const auto& l) { return S(P(P(l[0], l[1]), l[2]), l[3]); },
     [](const auto& l) { return Sn(Pn(Pn(l[0], l[1]), l[2]), l[3]); }},
    {[](const auto& l) { return P(S(S(l[0], l[1]), l[2]), l[3]); },
     [](const auto& l) { return Pn(Sn(Sn(l[0], l[1]), l[2]), l[3]); }},
}};

} // namespace

void OfferTwoValueNetworks(const TPartTable& table, TBestList& best, TCancelCheck& check) {
    const std::vector<double>& v = table.Values();
    const size_t n = v.size();
    // Until the list is full every network enters: then only with a few values.
    if (!best.Full() && n > 32) return;
    for (const TShape& shape : kShapes) {
        // Which parts are the first value (bit clear) and which the second.
        for (unsigned mask = 0; mask < 16; ++mask) {
            const auto total = [&](size_t x, size_t y) {
                std::array<double, 4> l{};
                for (size_t k = 0; k < 4; ++k)
                    l[k] = v[(mask >> k & 1) != 0 ? y : x];
                return shape.Total(l);
            };
            for (size_t x = 0; x < n; ++x) {
                check.Step();
                const TWindow& w = best.Window(4);
                if (w.Empty()) return best.TwoValueNetworksOffered();
                // The total rises with y: the ys whose totals the window holds.
                size_t first = 0, last = 1;
                if (mask != 0 && mask != 15) {
                    const auto f = [&](size_t y) { return total(x, y); };
                    first = Boundary(0, n, w.Low * (1 - 1e-12), f);
                    last = Boundary(first, n, std::nextafter(w.High * (1 + 1e-12), INFINITY), f);
                } else if (!w.Holds(total(x, x))) {
                    continue;
                }
                for (size_t y = first; y < last; ++y) {
                    const size_t second = mask != 0 && mask != 15 ? y : x;
                    check.Step();
                    const double t = total(x, second);
                    if (!best.Admits(t, 4)) continue;
                    const auto distinct = [&] { return x == second ? 1 : 2; };
                    if (best.SurelyBeaten(t, 4, distinct)) continue;
                    std::array<N, 4> l;
                    for (size_t k = 0; k < 4; ++k)
                        l[k] = N::Single(v[(mask >> k & 1) != 0 ? second : x]);
                    best.Offer(shape.Network(l));
                }
            }
        }
    }
    best.TwoValueNetworksOffered();
}

// Pair i with every pair j >= i. As i rises the matching j only falls, so its
// search starts from the last one.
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
            if (best.Crowded()) OfferTwoValueNetworks(table, best, check);
            const double x = p[i];
            const auto f = [&](size_t j) {
                return kind == N::Series ? x + p[j] : QuickParallel(x, p[j]);
            };
            if (f(i) > target && !best.Admits(f(i), 4)) break;
            boundary = BoundaryBelow(i, std::max(boundary, i), target, f);
            const auto offer = [&](size_t j) {
                const auto distinct = [&] {
                    const TPartTable::TPair x = table.Pair(i), y = table.Pair(j);
                    return DistinctOf({x.A, x.B, y.A, y.B});
                };
                if (best.SurelyBeaten(f(j), 4, distinct)) return;
                best.Offer(N::Join(kind, PairNetwork(table, i), PairNetwork(table, j)));
            };
            const bool few = best.TiesNeedFewValues();
            const TWindow& walk = few ? best.Closer() : best.Window(4);
            const auto walks = [&](double ohms) { return walk.Holds(ohms); };
            ScanAround(i, m, boundary, f, walks, check, offer);
            if (few && !best.TiesNeedFewValues()) { // the worst changed under way
                const auto admits = [&](double ohms) { return best.Admits(ohms, 4); };
                ScanAround(i, m, boundary, f, admits, check, offer);
            }
        }
    }
}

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
            // b ‖ pair stays below b, so b reaches the lowest three-part
            // network the window admits; b + pair exceeds b, so b stays under
            // the highest.
            size_t first = 0, last = n;
            if (inner == N::Parallel)
                first = ValuesWithin(v, Need(outer, window.Low, va), INFINITY).first;
            else
                last = ValuesWithin(v, 0, Need(outer, window.High, va)).second;
            // The three-part network that a needs.
            const double x = Need(outer, target, va);
            for (size_t b = first; b < last; ++b) {
                check.Step();
                if (best.Crowded()) OfferTwoValueNetworks(table, best, check);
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
                if (b + kLookAhead < last) table.Prefetch(Need(inner, x, v[b + kLookAhead]));
                const double need = Need(inner, x, vb);
                size_t at = !(need > 0) ? 0 : std::isinf(need) ? m : table.FirstPairFrom(need);
                while (at > 0 && f(at - 1) >= target)
                    --at;
                while (at < m && f(at) < target)
                    ++at;
                const auto offer = [&](size_t i) {
                    const auto distinct = [&] {
                        const TPartTable::TPair y = table.Pair(i);
                        return DistinctOf({static_cast<int>(a), static_cast<int>(b), y.A, y.B});
                    };
                    if (best.SurelyBeaten(f(i), 4, distinct)) return;
                    best.Offer(N::Join(outer, N::Single(va),
                                       N::Join(inner, N::Single(vb), PairNetwork(table, i))));
                };
                const bool few = best.TiesNeedFewValues();
                const TWindow& walk = few ? best.Closer() : best.Window(4);
                const auto walks = [&](double ohms) { return walk.Holds(ohms); };
                ScanAround(0, m, at, f, walks, check, offer);
                if (few && !best.TiesNeedFewValues()) { // the worst changed under way
                    const auto admits = [&](double ohms) { return best.Admits(ohms, 4); };
                    ScanAround(0, m, at, f, admits, check, offer);
                }
            }
        }
    }
}

} // namespace finder
