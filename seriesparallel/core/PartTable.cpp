// The table of every two-part network of a set of values, sorted by total.
#include "seriesparallel/core/Combine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include <sys/mman.h>

TPartTable::TPartTable(std::vector<double> v) : values(std::move(v)) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.empty()) throw std::invalid_argument("there are no values to choose from");
    if (values.size() > kMaxFinderValues)
        throw std::invalid_argument("too many values (" + std::to_string(values.size()) +
                                    "); at most " + std::to_string(kMaxFinderValues));
    if (!kPartOhms.Holds(values.front()) || !kPartOhms.Holds(values.back()))
        throw std::invalid_argument("every value must lie within the values of parts");
}

namespace {

// Twelve bits of mantissa, some 4096 buckets per octave, at the coarsest;
// finer where the totals crowd into a few octaves.
constexpr int kCoarsestShift = 40;

std::uint64_t Bits(double positive) {
    return std::bit_cast<std::uint64_t>(positive);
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

// Sorts a bucket by total, merging the ascending runs it is made of. Where
// the values span many decades, thousands of pairs fall in one bucket (a
// large part with each much smaller one beside it), but they arrive as a few
// ascending runs: the larger part's series pairs, its parallel ones, a
// neighbour's.
void MergeRuns(std::vector<std::pair<double, std::uint32_t>>& bucket, std::vector<size_t>& runs) {
    runs.assign(1, 0);
    for (size_t i = 1; i < bucket.size(); ++i)
        if (bucket[i].first < bucket[i - 1].first) runs.push_back(i);
    runs.push_back(bucket.size());
    const auto byTotal = [](const auto& x, const auto& y) { return x.first < y.first; };
    while (runs.size() > 2) {
        size_t kept = 1;
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            if (r + 2 < runs.size()) {
                std::inplace_merge(bucket.begin() + static_cast<std::ptrdiff_t>(runs[r]),
                                   bucket.begin() + static_cast<std::ptrdiff_t>(runs[r + 1]),
                                   bucket.begin() + static_cast<std::ptrdiff_t>(runs[r + 2]),
                                   byTotal);
                runs[kept++] = runs[r + 2];
            } else {
                runs[kept++] = runs[r + 1];
            }
        }
        runs.resize(kept);
    }
}

} // namespace

std::span<const double> TPartTable::Totals(const std::atomic<bool>* cancel) const {
    std::call_once(built, [this, cancel] { Build(cancel); });
    return {totals.get(), count};
}

TPartTable::TPair TPartTable::Pair(size_t i) const {
    const std::uint32_t maker = makers[i];
    constexpr std::uint32_t mask = (1u << kMakerShift) - 1;
    return {totals[i], static_cast<std::uint16_t>(maker & mask),
            static_cast<std::uint16_t>((maker >> kMakerShift) & mask),
            (maker >> (2 * kMakerShift)) != 0};
}

void TPartTable::Build(const std::atomic<bool>* cancel) const {
    // A table of millions of pairs takes a while; a cancelled search does not
    // wait for it.
    std::uint32_t steps = 0;
    const auto step = [&] {
        if (cancel && (++steps & 0xffff) == 0 && cancel->load(std::memory_order_relaxed))
            throw TSearchCancelled{};
    };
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
                visit(QuickParallel(vk, values[b]),
                      static_cast<std::uint32_t>(k | b << kMakerShift | 1u << (2 * kMakerShift)));
        }
    };
    // The smallest total is the smallest value with itself in parallel, the
    // largest the largest with itself in series.
    count = n * (n + 1);
    const std::uint64_t low = Bits(QuickParallel(values.front(), values.front()));
    const std::uint64_t high = Bits(values.back() + values.back());
    // A bucket for every eight pairs or so over the totals' span, so that
    // values crowded into a part in a thousand do not pile millions of pairs
    // into one bucket.
    shift = kCoarsestShift;
    while (shift > 0 && ((high - low) >> (shift - 1)) + 2 <= count / 8)
        --shift;
    firstKey = low >> shift;
    const std::uint64_t lastKey = high >> shift;
    buckets.assign(lastKey - firstKey + 2, 0);
    each([&](double ohms, std::uint32_t) {
        step();
        ++buckets[Key(ohms) - firstKey + 1];
    });
    for (size_t k = 1; k < buckets.size(); ++k)
        buckets[k] += buckets[k - 1];
    totals.reset(static_cast<double*>(BigBlock(count * sizeof(double))));
    makers.reset(static_cast<std::uint32_t*>(BigBlock(count * sizeof(std::uint32_t))));
    {
        std::vector<std::uint32_t> next(buckets.begin(), buckets.end() - 1);
        each([&](double ohms, std::uint32_t maker) {
            step();
            const std::uint32_t at = next[Key(ohms) - firstKey]++;
            totals[at] = ohms;
            makers[at] = maker;
        });
    }
    std::vector<std::pair<double, std::uint32_t>> bucket;
    std::vector<size_t> runs;
    for (size_t k = 0; k + 1 < buckets.size(); ++k) {
        step();
        const size_t first = buckets[k], last = buckets[k + 1];
        if (std::is_sorted(totals.get() + first, totals.get() + last)) continue;
        bucket.clear();
        for (size_t i = first; i < last; ++i)
            bucket.emplace_back(totals[i], makers[i]);
        MergeRuns(bucket, runs);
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
    const size_t k = Key(ohms) - firstKey;
    return static_cast<size_t>(
        std::lower_bound(t.begin() + buckets[k], t.begin() + buckets[k + 1], ohms) - t.begin());
}

void TPartTable::Prefetch(double ohms) const {
    if (!(ohms > totals[0]) || !(ohms <= totals[count - 1])) return;
    __builtin_prefetch(totals.get() + buckets[Key(ohms) - firstKey]);
}

TNetwork PairNetwork(const TPartTable& table, const TPartTable::TPair& pair) {
    return TNetwork::Join(pair.Parallel ? TNetwork::Parallel : TNetwork::Series,
                          TNetwork::Single(table.Values()[pair.A]),
                          TNetwork::Single(table.Values()[pair.B]));
}

TNetwork PairNetwork(const TPartTable& table, size_t pair) {
    return PairNetwork(table, table.Pair(pair));
}
