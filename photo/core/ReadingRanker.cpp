#include "photo/core/ReadingRanker.h"

#include "photo/core/ReadingEvidence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

namespace BandReader {

namespace {

// The light the bands lie in, against the light the body was corrected to:
// bands in the shade of a rounded body or in a dim photo come out darker and
// duller together. Each exposure below full light costs a reading this much
// (a log weight) a step.
constexpr std::array<double, 2> kExposures{1, 0.8};
constexpr double kExposureCost = 2.25;

// The plausible readings of one cut's bands, each once with its best score
// over the lights, added to `out`; `missed` is what the cut pays.
void Enumerate(const std::vector<TSegment>& segs, int first, int last, int cut, double missed,
               std::vector<TCandidate>& out) {
    const size_t n = segs.size();
    if (n < 3 || n > 6) return;
    // Each reading once, in the light that suits it best: the exposures are
    // ways of seeing one reading, not more evidence for it.
    std::map<std::vector<TBandColor>, size_t> index;
    // Where the bands sit says the same of every reading of them.
    const std::array<double, 2> direction{DirectionEvidence(segs, first, last, false),
                                          DirectionEvidence(segs, first, last, true)};
    std::vector<TSegment> dimmed;
    for (size_t step = 0; step < kExposures.size(); ++step) {
        const double exposure = kExposures[step];
        if (exposure != 1) {
            dimmed = segs;
            for (TSegment& s : dimmed)
                s.logP = PaintOdds(s.lab, exposure);
        }
        const std::vector<TSegment>& seen = exposure != 1 ? dimmed : segs;
        // The likelier colours of each band.
        std::vector<std::vector<TBandColor>> options(n);
        for (size_t i = 0; i < n; ++i) {
            const auto& logP = seen[i].logP;
            std::vector<TBandColor> all;
            for (TBandColor c = bcBlack; c <= bcSilver; ++c)
                all.push_back(c);
            std::sort(all.begin(), all.end(), [&](TBandColor x, TBandColor y) {
                return logP[static_cast<size_t>(x)] > logP[static_cast<size_t>(y)];
            });
            const double top = logP[static_cast<size_t>(all[0])];
            for (size_t k = 0; k < 3; ++k)
                if (logP[static_cast<size_t>(all[k])] > top - 8) options[i].push_back(all[k]);
        }
        const double cost = missed + kExposureCost * static_cast<double>(step);
        std::vector<size_t> pick(n, 0);
        for (;;) {
            double evidence = 0;
            std::vector<TBandColor> colors(n);
            for (size_t i = 0; i < n; ++i) {
                colors[i] = options[i][pick[i]];
                evidence += seen[i].logP[static_cast<size_t>(colors[i])];
            }
            evidence +=
                Consistency(seen, colors, exposure) + LightnessShift(seen, colors, exposure);
            for (const bool reversed : {false, true}) {
                std::vector<TBandColor> reading = colors;
                if (reversed) std::reverse(reading.begin(), reading.end());
                const auto plausible = ReadingPlausibility(reading);
                if (!plausible) continue;
                const double score = evidence + *plausible + direction[reversed ? 1 : 0] - cost;
                const TCandidate c{reading, score, cut, reversed};
                const auto [at, added] = index.try_emplace(reading, out.size());
                if (added)
                    out.push_back(c);
                else if (score > out[at->second].score)
                    out[at->second] = c;
            }
            size_t i = 0;
            while (i < n && ++pick[i] == options[i].size())
                pick[i++] = 0;
            if (i == n) break;
        }
    }
}

// How far the bands' saturation may be off the paints', and what assuming so
// costs a reading (as a log weight).
constexpr std::array<double, 2> kChromaScales{0.8, 1.25};
constexpr double kChromaScaleCost = 1.5;

} // namespace

std::vector<TCandidate> NameCuts(const std::vector<TCut>& cuts, TSpan span) {
    std::vector<TCandidate> candidates;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const std::vector<TSegment>& segs = cuts[i].bands;
        const double missed = cuts[i].missed;
        Enumerate(segs, span.first, span.last, static_cast<int>(i), missed, candidates);
        // The light correction brings the body right, not the paints: a
        // close-up or a bright light saturates them, a dim one dulls them.
        // The bands are also judged a little duller and a little more
        // saturated, at a small cost, so that a red and a brown in one photo
        // keep their names when both have moved towards the other paint.
        for (const double chroma : kChromaScales) {
            std::vector<TSegment> scaled = segs;
            for (TSegment& s : scaled) {
                s.lab.a *= chroma;
                s.lab.b *= chroma;
                s.logP = PaintOdds(s.lab);
            }
            Enumerate(scaled, span.first, span.last, static_cast<int>(i), missed + kChromaScaleCost,
                      candidates);
        }
    }
    return candidates;
}

std::optional<TRanking> Rank(std::vector<TCandidate> candidates) {
    if (candidates.empty()) return std::nullopt;
    TRanking ranking;
    // Each reading once, with its best score.
    std::sort(candidates.begin(), candidates.end(),
              [](const TCandidate& x, const TCandidate& y) { return x.score > y.score; });
    ranking.topScore = candidates[0].score;
    double total = 0;
    for (const TCandidate& c : candidates)
        total += std::exp(c.score - candidates[0].score);
    // Close-ups give over ten thousand candidates: readings are looked up
    // by their colours, not compared with every one kept so far.
    std::vector<TCandidate> unique;
    std::vector<double> shares;
    std::map<std::vector<TBandColor>, size_t> index;
    for (const TCandidate& c : candidates) {
        const double share = std::exp(c.score - candidates[0].score) / total;
        const auto [same, added] = index.try_emplace(c.colors, unique.size());
        if (!added) {
            shares[same->second] += share;
            continue;
        }
        unique.push_back(c);
        shares.push_back(share);
    }
    // A reading that several different cuts of the profile agree on
    // gathers their weight (cuts that only move a band's edges count once).
    std::vector<size_t> order(unique.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return shares[x] > shares[y]; });
    for (size_t i : order) {
        if (ranking.readings.size() == 5) break;
        TBandReading r = DescribeReading(unique[i].colors);
        r.Confidence = std::clamp(shares[i], 0.0, 1.0);
        ranking.readings.push_back(std::move(r));
    }
    ranking.best = unique[order[0]];
    return ranking;
}

} // namespace BandReader
