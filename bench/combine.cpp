// The finder against a plain exhaustive search of the same question: every
// network of every shape, part by part. Where the plain search would take
// too long, it runs over the first few values of its outer loop and the time
// is scaled to the whole loop.
// Goals: E192 (1 Ω to 10 MΩ), 4 parts, top 20 within 100 ms once its table
// exists, the table within 64 MB; E24 and E96, 4 parts, within 20 ms;
// dividers of two parts per leg within 100 ms.
// Usage: bench_combine [ROUNDS]   (Release build, -DBANDWISE_BENCH=ON)
#include "seriesparallel/core/Combine.h"
#include "seriesparallel/core/BestList.h"
#include "seriesparallel/core/Divider.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median of `rounds` runs.
double Median(int rounds, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
        times.push_back(Milliseconds(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Par(double a, double b) {
    return a * b / (a + b);
}

// Every network of up to `parts` parts, the first part taken from the first
// `outer` values only and the second from the first `second` (all of them for
// the whole search).
std::vector<TCombination> PlainSearch(const std::vector<double>& v, const TFindRequest& request,
                                      size_t outer, size_t second) {
    TBestList best(request);
    using N = TNetwork;
    const auto offer = [&](double total, const auto& build) {
        if (best.Admits(total, 1)) best.Offer(build());
    };
    const auto S = [](double x) { return N::Single(x); };
    const auto J = [](N::TKind k, N a, N b) { return N::Join(k, std::move(a), std::move(b)); };
    const N::TKind s = N::Series, p = N::Parallel;
    const size_t n = v.size();
    for (size_t ia = 0; ia < std::min(outer, n); ++ia) {
        const double a = v[ia];
        offer(a, [&] { return S(a); });
        if (request.MaxParts < 2) continue;
        for (size_t ib = 0; ib < std::min(second, n); ++ib) {
            const double b = v[ib];
            offer(a + b, [&] { return J(s, S(a), S(b)); });
            offer(Par(a, b), [&] { return J(p, S(a), S(b)); });
            if (request.MaxParts < 3) continue;
            for (const double c : v) {
                offer(a + b + c, [&] { return J(s, J(s, S(a), S(b)), S(c)); });
                offer(Par(Par(a, b), c), [&] { return J(p, J(p, S(a), S(b)), S(c)); });
                offer(Par(a, b) + c, [&] { return J(s, J(p, S(a), S(b)), S(c)); });
                offer(Par(a + b, c), [&] { return J(p, J(s, S(a), S(b)), S(c)); });
                if (request.MaxParts < 4) continue;
                for (const double d : v) {
                    const auto ab = [&](N::TKind k) { return J(k, S(a), S(b)); };
                    const auto cd = [&](N::TKind k) { return J(k, S(c), S(d)); };
                    offer(a + b + c + d, [&] { return J(s, ab(s), cd(s)); });
                    offer(Par(Par(a, b), Par(c, d)), [&] { return J(p, ab(p), cd(p)); });
                    offer(Par(a, b) + c + d, [&] { return J(s, ab(p), cd(s)); });
                    offer(Par(a + b, Par(c, d)), [&] { return J(p, ab(s), cd(p)); });
                    offer(Par(a, b) + Par(c, d), [&] { return J(s, ab(p), cd(p)); });
                    offer(Par(a + b, c + d), [&] { return J(p, ab(s), cd(s)); });
                    offer(Par(Par(a, b), c) + d, [&] { return J(s, J(p, ab(p), S(c)), S(d)); });
                    offer(Par(a + b + c, d), [&] { return J(p, J(s, ab(s), S(c)), S(d)); });
                    offer(Par(Par(a, b) + c, d), [&] { return J(p, J(s, ab(p), S(c)), S(d)); });
                    offer(Par(a + b, c) + d, [&] { return J(s, J(p, ab(s), S(c)), S(d)); });
                }
            }
        }
    }
    return best.Take();
}

// Pairs of legs of one or two parts, R1 from the first `outer` values only.
void PlainDividers(const std::vector<double>& v, const TDividerRequest& request, size_t outer,
                   double& bestError) {
    std::vector<double> legs(v);
    if (request.PartsPerLeg == 2)
        for (const double a : v)
            for (const double b : v) {
                legs.push_back(a + b);
                legs.push_back(Par(a, b));
            }
    bestError = 1e300;
    for (size_t i = 0; i < std::min(outer, legs.size()); ++i)
        for (const double r2 : legs)
            bestError = std::min(bestError, std::abs(r2 / (legs[i] + r2) - request.Ratio));
}

void Line(const char* goal, double fast, double limit, double plain, bool estimated) {
    std::printf("%-46s %9.2f ms  (goal %5.0f ms: %s)  plain search %s%.4g ms  (x%.0f)\n", goal,
                fast, limit, fast <= limit ? "met" : "MISSED", estimated ? "~" : "", plain,
                plain / fast);
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double targets[] = {5432.1, 123.45, 987654, 3.3};

    // E192, 4 parts, top 20: the table first, then searches against it.
    const TPartTable e192(SeriesValues(TFinderSeries::E192));
    const double build = Milliseconds([&] { e192.Totals(); });
    std::printf("E192, 1 Ω to 10 MΩ: %zu values, table of %zu two-part networks: %.1f ms, %.1f MB "
                "(goal 64 MB: %s)\n",
                e192.Values().size(), e192.PairCount(), build, e192.PairBytes() / 1048576.0,
                e192.PairBytes() <= 64u << 20 ? "met" : "MISSED");
    for (const double target : targets) {
        const TFindRequest request{target, 4, 20, 0.5};
        const double fast = Median(rounds, [&] { FindCombinations(e192, request); });
        // The plain search over one first and one second part, scaled.
        const double n = static_cast<double>(e192.Values().size());
        const double part = Milliseconds([&] { PlainSearch(e192.Values(), request, 1, 1); });
        char goal[64];
        std::snprintf(goal, sizeof goal, "E192 4 parts top 20, target %g", target);
        Line(goal, fast, 100, part * n * n, true);
    }

    // E24 and E96, 4 parts, with the building of their tables counted.
    for (const TFinderSeries series : {TFinderSeries::E24, TFinderSeries::E96}) {
        const std::vector<double> values = SeriesValues(series);
        for (const double target : {5432.1, 987654.0}) {
            const TFindRequest request{target, 4, 10, 5};
            const double fast = Median(rounds, [&] {
                const TPartTable table(values);
                FindCombinations(table, request);
            });
            const size_t second = series == TFinderSeries::E24 ? 16 : 4;
            const double n = static_cast<double>(values.size());
            const double part = Milliseconds([&] { PlainSearch(values, request, 1, second); });
            char goal[64];
            std::snprintf(goal, sizeof goal, "%s 4 parts top 10 with table, target %g",
                          SeriesInfo(series).Name, target);
            Line(goal, fast, 20, part * n * n / static_cast<double>(second), true);
        }
    }

    // Two and three parts of E24, where the plain search finishes.
    {
        const std::vector<double> values = SeriesValues(TFinderSeries::E24);
        const TPartTable table(values);
        for (const int parts : {2, 3}) {
            const TFindRequest request{5432.1, parts, 10, 5};
            const double fast = Median(rounds, [&] { FindCombinations(table, request); });
            std::vector<TCombination> plainResult;
            const double plain = Milliseconds(
                [&] { plainResult = PlainSearch(values, request, values.size(), values.size()); });
            const std::vector<TCombination> fastResult = FindCombinations(table, request);
            bool same = plainResult.size() == fastResult.size();
            for (size_t i = 0; same && i < fastResult.size(); ++i)
                same = Compare(plainResult[i].Network, fastResult[i].Network) == 0;
            char goal[64];
            std::snprintf(goal, sizeof goal, "E24 %d parts top 10 (%s answer)", parts,
                          same ? "same" : "DIFFERENT");
            Line(goal, fast, 20, plain, false);
        }
    }

    // Dividers, two parts per leg.
    for (const TFinderSeries series :
         {TFinderSeries::E24, TFinderSeries::E96, TFinderSeries::E192}) {
        const TPartTable table(SeriesValues(series));
        table.Totals();
        TDividerRequest request;
        request.Ratio = 3.3 / 5;
        request.Vin = 5;
        request.PartsPerLeg = 2;
        const double fast = Median(rounds, [&] { FindDividers(table, request); });
        const size_t outer = 64;
        const size_t legs = table.Values().size() * (1 + 2 * table.Values().size());
        double bestError = 0;
        const double part =
            Milliseconds([&] { PlainDividers(table.Values(), request, outer, bestError); });
        char goal[64];
        std::snprintf(goal, sizeof goal, "%s divider 2 per leg top 10, 3.3 V of 5 V",
                      SeriesInfo(series).Name);
        Line(goal, fast, 100, part * static_cast<double>(legs) / outer, true);
    }
    std::printf("~ the plain search ran over part of its outer loop; its time is scaled to the "
                "whole loop.\n");
    return 0;
}
