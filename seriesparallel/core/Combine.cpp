#include "seriesparallel/core/Combine.h"

#include "bands/core/ESeries.h"
#include "foundation/core/ResistanceText.h"
#include "seriesparallel/core/Total.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include <sys/mman.h>

namespace {

// 10^exponent, exactly for every exponent a double holds exactly.
double PowerOfTen(int exponent) {
    double p = 1;
    for (int i = 0; i < std::abs(exponent); ++i)
        p *= 10;
    return p;
}

// How many look-ups into the pairs are under way at once.
constexpr size_t kLookAhead = 8;

double Parallel(double a, double b) {
    return a * b / (a + b);
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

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
// while the list still admits their totals; f rises with the index, so the
// error only grows on the way out.
template <class F, class O>
void ScanAround(size_t lo, size_t hi, size_t boundary, const F& f, const TBestList& best,
                const O& offer) {
    for (size_t i = boundary; i > lo && best.Admits(f(i - 1)); --i)
        offer(i - 1);
    for (size_t i = boundary; i < hi && best.Admits(f(i)); ++i)
        offer(i);
}

} // namespace

std::optional<TFinderSeries> FinderSeriesNamed(const QString& name) {
    for (const TFinderSeriesInfo& info : kFinderSeries)
        if (name.compare(QLatin1String(info.Name), Qt::CaseInsensitive) == 0) return info.Series;
    return std::nullopt;
}

const TFinderSeriesInfo& SeriesInfo(TFinderSeries series) {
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
        const std::span<const int> table =
            SeriesTable(static_cast<TESeries>(static_cast<int>(series) - 1));
        decade.assign(table.begin(), table.end());
    }
    const int digits = decade.front() >= 100 ? 3 : 2;
    std::vector<double> values;
    if (!(minOhms > 0) || !(maxOhms >= minOhms) || !std::isfinite(maxOhms)) return values;
    // Entries × 10^e, over every decade that meets the range.
    const int first = static_cast<int>(std::floor(std::log10(minOhms))) - digits;
    const int last = static_cast<int>(std::floor(std::log10(maxOhms))) - digits + 2;
    for (int e = first; e <= last; ++e) {
        for (const int entry : decade) {
            const double v = e < 0 ? entry / PowerOfTen(e) : entry * PowerOfTen(e);
            if (v >= minOhms * (1 - 1e-12) && v <= maxOhms * (1 + 1e-12)) values.push_back(v);
        }
    }
    return values;
}

std::vector<double> WithoutValues(std::vector<double> values, std::span<const double> excluded) {
    std::erase_if(values, [&](double v) {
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
        line = line.trimmed();
        if (line.isEmpty()) continue;
        const auto typed = ReadResistance(line);
        double ohms = 0;
        if (typed) {
            try {
                ohms = ToOhms(typed->Number, typed->Unit);
            } catch (const std::runtime_error&) {
                ohms = 0;
            }
        }
        if (!(ohms > 0) || !std::isfinite(ohms)) {
            stock.Values.clear();
            stock.BadLine = static_cast<int>(i + 1);
            stock.BadText = line;
            return stock;
        }
        stock.Values.push_back(ohms);
    }
    std::sort(stock.Values.begin(), stock.Values.end());
    stock.Values.erase(std::unique(stock.Values.begin(), stock.Values.end()), stock.Values.end());
    return stock;
}

TPartTable::TPartTable(std::vector<double> v) : values(std::move(v)) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.empty()) throw std::invalid_argument("there are no values to choose from");
    if (values.size() > kMaxFinderValues)
        throw std::invalid_argument("too many values (" + std::to_string(values.size()) +
                                    "); at most " + std::to_string(kMaxFinderValues));
    if (!(values.front() > 0) || !std::isfinite(values.back()))
        throw std::invalid_argument("every value must be a positive number");
}

namespace {

// Twelve bits of mantissa: some 4096 buckets per octave, a few pairs each.
constexpr int kBucketShift = 40;

std::uint64_t BucketKey(double positive) {
    return std::bit_cast<std::uint64_t>(positive) >> kBucketShift;
}

constexpr unsigned kMakerShift = 12;
static_assert(kMaxFinderValues <= (1u << kMakerShift), "a value index must fit its field");

// Storage for the table, left unfilled: its first write is its only one.
// Tens of megabytes touched page by page cost more in faults than in
// writing, so the block asks for huge pages.
void* BigBlock(size_t bytes) {
    constexpr size_t kHugePage = size_t{2} << 20;
    bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, bytes);
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

} // namespace

std::span<const double> TPartTable::Totals() const {
    std::call_once(built, [this] { Build(); });
    return {totals.get(), count};
}

TPartTable::TPair TPartTable::Pair(size_t i) const {
    const std::uint32_t maker = makers[i];
    constexpr std::uint32_t mask = (1u << kMakerShift) - 1;
    return {totals[i], static_cast<std::uint16_t>(maker & mask),
            static_cast<std::uint16_t>((maker >> kMakerShift) & mask),
            (maker >> (2 * kMakerShift)) != 0};
}

void TPartTable::Build() const {
    // A counting sort by the totals' leading bits, then each small bucket
    // sorted: no comparison sort over the whole table.
    const size_t n = values.size();
    // Pairs come in the order of the value they lie next to: those whose
    // larger part is value k in series (between v[k] and 2 v[k]), and those
    // whose smaller part is value k in parallel (between v[k] / 2 and v[k]).
    // So the totals arrive nearly sorted and the scatter below stays within
    // a few cache-resident buckets.
    const auto each = [&](const auto& visit) {
        for (size_t k = 0; k < n; ++k) {
            const double vk = values[k];
            for (size_t a = 0; a <= k; ++a)
                visit(values[a] + vk, static_cast<std::uint32_t>(a | k << kMakerShift));
            for (size_t b = k; b < n; ++b)
                visit(Parallel(vk, values[b]),
                      static_cast<std::uint32_t>(k | b << kMakerShift | 1u << (2 * kMakerShift)));
        }
    };
    // The smallest total is the smallest value with itself in parallel, the
    // largest the largest with itself in series.
    firstKey = BucketKey(Parallel(values.front(), values.front()));
    const std::uint64_t lastKey = BucketKey(values.back() + values.back());
    buckets.assign(lastKey - firstKey + 2, 0);
    each([&](double ohms, std::uint32_t) { ++buckets[BucketKey(ohms) - firstKey + 1]; });
    for (size_t k = 1; k < buckets.size(); ++k)
        buckets[k] += buckets[k - 1];
    count = n * (n + 1);
    totals.reset(static_cast<double*>(BigBlock(count * sizeof(double))));
    makers.reset(static_cast<std::uint32_t*>(BigBlock(count * sizeof(std::uint32_t))));
    {
        std::vector<std::uint32_t> next(buckets.begin(), buckets.end() - 1);
        each([&](double ohms, std::uint32_t maker) {
            const std::uint32_t at = next[BucketKey(ohms) - firstKey]++;
            totals[at] = ohms;
            makers[at] = maker;
        });
    }
    std::vector<std::pair<double, std::uint32_t>> bucket;
    for (size_t k = 0; k + 1 < buckets.size(); ++k) {
        const size_t first = buckets[k], last = buckets[k + 1];
        if (last - first < 2) continue;
        bucket.clear();
        for (size_t i = first; i < last; ++i)
            bucket.emplace_back(totals[i], makers[i]);
        std::sort(bucket.begin(), bucket.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = first; i < last; ++i) {
            totals[i] = bucket[i - first].first;
            makers[i] = bucket[i - first].second;
        }
    }
}

size_t TPartTable::FirstPairFrom(double ohms) const {
    const std::span<const double> t = Totals();
    if (!(ohms > t.front())) return 0;
    if (ohms > t.back()) return t.size();
    const size_t k = BucketKey(ohms) - firstKey;
    return static_cast<size_t>(
        std::lower_bound(t.begin() + buckets[k], t.begin() + buckets[k + 1], ohms) - t.begin());
}

void TPartTable::Prefetch(double ohms) const {
    if (!(ohms > totals[0]) || !(ohms <= totals[count - 1])) return;
    __builtin_prefetch(totals.get() + buckets[BucketKey(ohms) - firstKey]);
}

TNetwork PairNetwork(const TPartTable& table, const TPartTable::TPair& pair) {
    return TNetwork::Join(pair.Parallel ? TNetwork::Parallel : TNetwork::Series,
                          TNetwork::Single(table.Values()[pair.A]),
                          TNetwork::Single(table.Values()[pair.B]));
}

TNetwork PairNetwork(const TPartTable& table, size_t pair) {
    return PairNetwork(table, table.Pair(pair));
}

TCombination MakeCombination(TNetwork canonical, const TFindRequest& request) {
    TCombination c;
    c.Ohms = canonical.Ohms;
    // Within the tie quantum the total is the target: no error of 1E-14 %.
    c.ErrorPercent = ErrorRank(c.Ohms, request.Target) == 0
                         ? 0
                         : (c.Ohms - request.Target) / request.Target * 100;
    c.Parts = canonical.PartCount();
    c.DistinctValues = canonical.DistinctValues();
    // A network's total rises with every part and scales with all of them.
    const double t = request.TolerancePercent / 100;
    c.Low = c.Ohms * (1 - t);
    c.High = c.Ohms * (1 + t);
    c.CoversTarget = c.Low <= request.Target && request.Target <= c.High;
    c.Network = std::move(canonical);
    return c;
}

bool RanksBefore(const TCombination& a, const TCombination& b, double target) {
    const double ea = ErrorRank(a.Ohms, target), eb = ErrorRank(b.Ohms, target);
    if (ea != eb) return ea < eb;
    if (a.Parts != b.Parts) return a.Parts < b.Parts;
    if (a.DistinctValues != b.DistinctValues) return a.DistinctValues < b.DistinctValues;
    return Compare(a.Network, b.Network) < 0;
}

void TBestList::Offer(const TNetwork& network) {
    TCombination c = MakeCombination(Canonical(network), request);
    const double target = request.Target;
    const auto top = static_cast<size_t>(request.Top);
    if (best.size() == top && !RanksBefore(c, best.back(), target)) return;
    for (const TCombination& kept : best)
        if (Compare(kept.Network, c.Network) == 0) return;
    const auto at = std::upper_bound(
        best.begin(), best.end(), c,
        [&](const TCombination& x, const TCombination& y) { return RanksBefore(x, y, target); });
    best.insert(at, std::move(c));
    if (best.size() > top) best.pop_back();
    if (best.size() == top) reach = std::abs(best.back().Ohms - target) + target * 10 * kTieQuantum;
}

std::vector<TCombination> FindCombinations(const TPartTable& table, const TFindRequest& request,
                                           const std::atomic<bool>* cancel) {
    const double target = request.Target;
    if (!(target > 0) || !std::isfinite(target))
        throw std::invalid_argument("the target must be a positive resistance");
    if (request.MaxParts < 1 || request.MaxParts > 4)
        throw std::invalid_argument("the number of parts must be 1 to 4");
    if (request.Top < 1) throw std::invalid_argument("at least one result must be asked for");

    using N = TNetwork;
    TBestList best(request);
    const std::vector<double>& v = table.Values();
    const size_t n = v.size();

    // One part.
    {
        const auto f = [&](size_t i) { return v[i]; };
        ScanAround(0, n, Boundary(0, n, target, f), f, best,
                   [&](size_t i) { best.Offer(N::Single(v[i])); });
    }
    // Two parts: a with every b >= a.
    if (request.MaxParts >= 2) {
        for (const N::TKind kind : {N::Series, N::Parallel}) {
            for (size_t a = 0; a < n; ++a) {
                const auto f = [&](size_t b) {
                    return kind == N::Series ? v[a] + v[b] : Parallel(v[a], v[b]);
                };
                ScanAround(a, n, Boundary(a, n, target, f), f, best, [&](size_t b) {
                    best.Offer(N::Join(kind, N::Single(v[a]), N::Single(v[b])));
                });
            }
        }
    }
    if (request.MaxParts <= 2) return Cancelled(cancel) ? std::vector<TCombination>{} : best.Take();

    const std::span<const double> p = table.Totals();
    const size_t m = p.size();
    if (Cancelled(cancel)) return {};
    // Three parts: one part in series or in parallel with any pair.
    for (const N::TKind kind : {N::Series, N::Parallel}) {
        for (size_t c = 0; c < n; ++c) {
            const double vc = v[c];
            const auto f = [&](size_t i) {
                return kind == N::Series ? vc + p[i] : Parallel(vc, p[i]);
            };
            ScanAround(0, m, Boundary(0, m, target, f), f, best, [&](size_t i) {
                best.Offer(N::Join(kind, N::Single(vc), PairNetwork(table, i)));
            });
        }
    }
    if (request.MaxParts == 3) return Cancelled(cancel) ? std::vector<TCombination>{} : best.Take();

    // Four parts, two pairs joined: pair i with every pair j >= i. As i rises
    // the matching j only falls, so its search starts from the last one.
    for (const N::TKind kind : {N::Series, N::Parallel}) {
        size_t boundary = m;
        // x ‖ y stays below x: the smaller pair must reach the target's
        // admitted range on its own.
        size_t i = kind == N::Series ? 0 : table.FirstPairFrom(target - best.Reach());
        for (; i < m; ++i) {
            if ((i & 0xffff) == 0 && Cancelled(cancel)) return {};
            const double x = p[i];
            const auto f = [&](size_t j) {
                return kind == N::Series ? x + p[j] : Parallel(x, p[j]);
            };
            if (f(i) > target && !best.Admits(f(i))) break;
            boundary = BoundaryBelow(i, std::max(boundary, i), target, f);
            ScanAround(i, m, boundary, f, best, [&](size_t j) {
                const auto distinct = [&] {
                    const TPartTable::TPair x = table.Pair(i), y = table.Pair(j);
                    return DistinctOf({x.A, x.B, y.A, y.B});
                };
                if (best.SurelyBeaten(f(j), 4, distinct)) return;
                best.Offer(N::Join(kind, PairNetwork(table, i), PairNetwork(table, j)));
            });
        }
    }
    // Four parts, one part joined to a three-part network of the other kind:
    // a + (b ‖ pair) and a ‖ (b + pair). The other shapes of four are two
    // pairs joined, above.
    for (const N::TKind outer : {N::Series, N::Parallel}) {
        const N::TKind inner = outer == N::Series ? N::Parallel : N::Series;
        for (size_t a = 0; a < n; ++a) {
            if (Cancelled(cancel)) return {};
            const double va = v[a];
            // a + anything exceeds a; a ‖ anything stays below a.
            if (outer == N::Series && va > target && !best.Admits(va)) break;
            if (outer == N::Parallel && va < target && !best.Admits(va)) continue;
            // The three-part network q that a needs (a + q or a ‖ q = target),
            // and the range of q the list still admits.
            const double reach = best.Reach();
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
                    std::lower_bound(v.begin(), v.end(), needed(target - reach) * (1 - 1e-12)) -
                    v.begin());
            else
                last = static_cast<size_t>(
                    std::upper_bound(v.begin(), v.end(), needed(target + reach) * (1 + 1e-12)) -
                    v.begin());
            const double x = needed(target);
            // The pair that makes x with b.
            const auto pairFor = [&](double vb) {
                if (inner == N::Series) return x - vb;
                return vb > x ? vb * x / (vb - x) : std::numeric_limits<double>::infinity();
            };
            for (size_t b = first; b < last; ++b) {
                const double vb = v[b];
                const auto f = [&](size_t i) {
                    const double three = inner == N::Series ? vb + p[i] : Parallel(vb, p[i]);
                    return outer == N::Series ? va + three : Parallel(va, three);
                };
                const double lowest = f(0), highest = f(m - 1);
                if (lowest > target && !best.Admits(lowest)) break; // b only grows
                if (highest < target && !best.Admits(highest)) continue;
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
                ScanAround(0, m, at, f, best, [&](size_t i) {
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
    return Cancelled(cancel) ? std::vector<TCombination>{} : best.Take();
}
