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

using TEntry = std::pair<double, std::uint32_t>; // a total and its maker

// Sorts a bucket by total. Most hold a few pairs, sorted in place. Where the
// values span many decades, thousands of pairs fall in one bucket (a large
// part with each much smaller one beside it), but they arrive as a few
// ascending runs, the larger part's series pairs, its parallel ones, a
// neighbour's: those are merged, run by run, through one buffer.
class TBucketSort {
  public:
    void Sort(double* totals, std::uint32_t* makers, size_t count) {
        if (count <= 32) return Insert(totals, makers, count);
        runs.assign(1, 0);
        for (size_t i = 1; i < count; ++i)
            if (totals[i] < totals[i - 1]) runs.push_back(i);
        runs.push_back(count);
        bucket.resize(count);
        merged.resize(count);
        for (size_t i = 0; i < count; ++i)
            bucket[i] = {totals[i], makers[i]};
        const auto byTotal = [](const TEntry& x, const TEntry& y) { return x.first < y.first; };
        while (runs.size() > 2) {
            size_t kept = 1;
            for (size_t r = 0; r + 1 < runs.size(); r += 2) {
                const size_t end = r + 2 < runs.size() ? runs[r + 2] : runs[r + 1];
                std::merge(bucket.begin() + Offset(runs[r]), bucket.begin() + Offset(runs[r + 1]),
                           bucket.begin() + Offset(runs[r + 1]), bucket.begin() + Offset(end),
                           merged.begin() + Offset(runs[r]), byTotal);
                runs[kept++] = end;
            }
            runs.resize(kept);
            bucket.swap(merged);
        }
        for (size_t i = 0; i < count; ++i) {
            totals[i] = bucket[i].first;
            makers[i] = bucket[i].second;
        }
    }

  private:
    static std::ptrdiff_t Offset(size_t i) { return static_cast<std::ptrdiff_t>(i); }
    static void Insert(double* totals, std::uint32_t* makers, size_t count) {
        for (size_t i = 1; i < count; ++i) {
            const double total = totals[i];
            const std::uint32_t maker = makers[i];
            size_t j = i;
            for (; j > 0 && totals[j - 1] > total; --j) {
                totals[j] = totals[j - 1];
                makers[j] = makers[j - 1];
            }
            totals[j] = total;
            makers[j] = maker;
        }
    }
    std::vector<TEntry> bucket, merged;
    std::vector<size_t> runs;
};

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
    TBucketSort sort;
    for (size_t k = 0; k + 1 < buckets.size(); ++k) {
        step();
        const size_t first = buckets[k], last = buckets[k + 1];
        sort.Sort(totals.get() + first, makers.get() + first, last - first);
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
