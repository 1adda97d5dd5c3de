// The search for the best networks: one part, then pairs, then a part with
// a pair, then the shapes of four parts (CombineFour.cpp), each stage walking
// only the totals its window still admits.
#include "seriesparallel/core/Combine.h"
#include "seriesparallel/core/SearchSteps.h"

#include <stdexcept>

using namespace finder;

namespace {

// Three parts: one part in series or in parallel with any pair.
void SearchThree(const TPartTable& table, TBestList& best, TCancelCheck& check) {
    const std::vector<double>& v = table.Values();
    const std::span<const double> p = table.Totals();
    const size_t m = p.size();
    const double target = best.Target();
    // The window is asked afresh at each total, so a network offered part-way through a scan can
    // already cut the rest of it short.
    const auto admits = [&](double ohms) { return best.Admits(ohms, 3); };
    for (const N::TKind kind : {N::Series, N::Parallel}) {
        for (size_t c = 0; c < v.size() && !best.Window(3).Empty(); ++c) {
            check.Step();
            const double vc = v[c];
            // For a fixed vc the total rises with the pair's total in both kinds, which the
            // boundary search relies on.
            const auto f = [&](size_t i) {
                return kind == N::Series ? vc + p[i] : QuickParallel(vc, p[i]);
            };
            // The scan starts where the total reaches the target and works outwards. For a target
            // of 100 and vc = 150 in parallel, that is at the pair of 300, as 150 * 300 / 450 =
            // 100. With vc = 80 in parallel no pair reaches 100, so the boundary is m and only
            // totals below the target remain.
            ScanAround(0, m, Boundary(0, m, target, f), f, admits, check, [&](size_t i) {
                best.Offer(N::Join(kind, N::Single(vc), PairNetwork(table, i)));
            });
        }
    }
}

} // namespace

std::vector<TCombination> FindCombinations(const TPartTable& table, const TFindRequest& request,
                                           const std::atomic<bool>* cancel) {
    const double target = request.Target;
    // These checks stand outside the try block, so a bad request reaches the caller as an
    // exception, while a cancelled search returns an empty list.
    if (!kTargetOhms.Holds(target))
        throw std::invalid_argument("the target must lie within the targets the finder takes");
    if (request.MaxParts < 1 || request.MaxParts > 4)
        throw std::invalid_argument("the number of parts must be 1 to 4");
    if (request.Top < 1) throw std::invalid_argument("at least one result must be asked for");

    // One list serves all the stages: what the smaller networks leave in it decides which totals
    // the larger ones still have to walk.
    TBestList best(request);
    TCancelCheck check(cancel);
    const std::vector<double>& v = table.Values();
    const size_t n = v.size();
    try {
        // One part.
        {
            const auto f = [&](size_t i) { return v[i]; };
            const auto admits = [&](double ohms) { return best.Admits(ohms, 1); };
            ScanAround(0, n, Boundary(0, n, target, f), f, admits, check,
                       [&](size_t i) { best.Offer(N::Single(v[i])); });
        }
        // Two parts: a with every b >= a.
        const auto admitsTwo = [&](double ohms) { return best.Admits(ohms, 2); };
        for (const N::TKind kind : {N::Series, N::Parallel}) {
            // Starting b at a meets each couple once: 10 with 22, but not 22 with 10. With
            // MaxParts of 1 the loop body never runs.
            for (size_t a = 0; a < n && request.MaxParts >= 2 && !best.Window(2).Empty(); ++a) {
                check.Step();
                const auto f = [&](size_t b) {
                    return kind == N::Series ? v[a] + v[b] : QuickParallel(v[a], v[b]);
                };
                ScanAround(a, n, Boundary(a, n, target, f), f, admitsTwo, check, [&](size_t b) {
                    best.Offer(N::Join(kind, N::Single(v[a]), N::Single(v[b])));
                });
            }
        }
        if (request.MaxParts >= 3) {
            // This call passes the cancel flag; the stages below read the totals without one. It
            // stays inside the try block so that a cancellation here is caught too.
            table.Totals(cancel);
            SearchThree(table, best, check);
        }
        if (request.MaxParts >= 4) {
            SearchTwoPairs(table, best, check);
            SearchOneAndThree(table, best, check);
        }
    } catch (const TSearchCancelled&) {
        return {};
    }
    // A cancellation that came after the last step's check still gives an empty list.
    return check.Cancelled() ? std::vector<TCombination>{} : best.Take();
}
