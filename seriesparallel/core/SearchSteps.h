#pragma once
// The steps the finder's stages share: finding where an ascending run of
// totals meets the target, walking outward from there while the list admits
// them, and the part a network needs beside another to make a total.

#include "seriesparallel/core/BestList.h"

#include <algorithm>
#include <array>
#include <limits>

namespace finder {

using N = TNetwork;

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
inline int DistinctOf(std::array<int, 4> all) {
    std::sort(all.begin(), all.end());
    return static_cast<int>(std::unique(all.begin(), all.end()) - all.begin());
}

// Offers the indices of [lo, hi) around the boundary, outward on both sides
// while `admits` their totals; f rises with the index, so the error only
// grows on the way out.
template <class F, class A, class O>
void ScanAround(size_t lo, size_t hi, size_t boundary, const F& f, const A& admits,
                TCancelCheck& cancel, const O& offer) {
    for (size_t i = boundary; i > lo && admits(f(i - 1)); --i) {
        cancel.Step();
        offer(i - 1);
    }
    for (size_t i = boundary; i < hi && admits(f(i)); ++i) {
        cancel.Step();
        offer(i);
    }
}

// The total a network needs joined (`kind`) with `part` to make `total`:
// rising with the total, 0 below what can be made, infinite above.
inline double Need(N::TKind kind, double total, double part) {
    if (kind == N::Series) return total - part;
    if (total <= 0) return 0;
    return total >= part ? std::numeric_limits<double>::infinity() : part * total / (part - total);
}

// The four-part stages (CombineFour.cpp), and what they do when a crowd of
// ties shows: offer every network of four parts and two values at most in
// the window, so that TiesNeedFewValues may hold.
void OfferTwoValueNetworks(const TPartTable& table, TBestList& best, TCancelCheck& check);
void SearchTwoPairs(const TPartTable& table, TBestList& best, TCancelCheck& check);
void SearchOneAndThree(const TPartTable& table, TBestList& best, TCancelCheck& check);

} // namespace finder
