#include "photo/core/ReadingEvidence.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace BandReader {

namespace {

double Gap(const TSegment& a, const TSegment& b) {
    return b.begin - a.end;
}

} // namespace

double DirectionEvidence(const std::vector<TSegment>& s, int first, int last, bool reversed) {
    const size_t n = s.size();
    if (n < 3) return 0;
    if (n == 3) {
        // No tolerance band: the bands crowd towards the end read first.
        // Only the wrong way round costs, so three bands gain nothing over
        // four from their place (a cut that missed the tolerance band
        // crowds to one end too).
        const double pitch = std::max(1.0, (s[2].begin - s[0].end) / 2.0);
        const double endFirst = s[0].begin - first, endLast = last - s[2].end;
        const double w = std::clamp((endLast - endFirst) / pitch, -1.0, 1.0) * 3;
        return std::min(0.0, reversed ? -w : w);
    }
    double w = 0;
    // The wide gap stands before the tolerance band, which a six-band part
    // follows with its coefficient band.
    const size_t t = n == 6 ? 1 : 0;
    const double gapFirst = Gap(s[t], s[t + 1]), gapLast = Gap(s[n - 2 - t], s[n - 1 - t]);
    std::vector<double> inner;
    for (size_t i = t + 1; i + 2 + t < n; ++i)
        inner.push_back(Gap(s[i], s[i + 1]));
    const double typical = inner.empty()
                               ? std::min(gapFirst, gapLast)
                               : std::accumulate(inner.begin(), inner.end(), 0.0) / inner.size();
    const double forward = gapLast - gapFirst;
    const double scale = std::max(1.0, typical);
    w += std::clamp(forward / scale, -2.0, 2.0) * 0.9;
    const double endFirst = s[0].begin - first, endLast = last - s[n - 1].end;
    w += std::clamp((endLast - endFirst) / std::max(1.0, typical), -1.0, 1.0) * 0.4;
    return reversed ? -w : w;
}

double Consistency(const std::vector<TSegment>& segs, const std::vector<TBandColor>& colors,
                   double exposure) {
    constexpr double kApartWeight = 0.25, kAlikeWeight = 0.3, kHueWeight = 0.5;
    // Bands of one paint differ less in dimmer light.
    const double apart = 18 * exposure, alike = 6 * exposure, hueApart = 8 * exposure;
    double w = 0;
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t j = i + 1; j < segs.size(); ++j) {
            const double d = Distance(segs[i].lab, segs[j].lab);
            if (colors[i] == colors[j]) {
                // Bands of one paint also differ less where the pair lies
                // darker than its paint.
                const double paint = PaintOf(colors[i]).L + 16;
                const double light =
                    std::min(1.0, (segs[i].lab.L + segs[j].lab.L + 32) / (2 * paint * exposure));
                w -= kApartWeight * std::max(0.0, d - apart * light) +
                     kHueWeight *
                         std::max(0.0, HueDifference(segs[i].lab, segs[j].lab) - hueApart * light);
            } else {
                w -= kAlikeWeight * std::max(0.0, alike - d);
            }
        }
    return w;
}

double LightnessShift(const std::vector<TSegment>& segs, const std::vector<TBandColor>& colors,
                      double exposure) {
    // As in PaintOdds and Distance; shifts of 8 units are common.
    constexpr double kSigma = 13, kWeight = 0.8, kPriorSigma = 8;
    const double w = kWeight * kWeight / (kSigma * kSigma);
    const auto off = [&](size_t i) {
        return Exposed(PaintOf(colors[i]), exposure).L - segs[i].lab.L;
    };
    const auto metal = [&](size_t i) { return colors[i] == bcGold || colors[i] == bcSilver; };
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < segs.size(); ++i)
        if (!metal(i)) {
            sum += off(i);
            ++n;
        }
    const double shift = w * sum / (n * w + 1 / (kPriorSigma * kPriorSigma));
    double gain = -shift * shift / (2 * kPriorSigma * kPriorSigma);
    for (size_t i = 0; i < segs.size(); ++i) {
        const double x = off(i);
        const double shifted = (x - shift) * (x - shift);
        if (!metal(i))
            gain += w * (x * x - shifted) / 2;
        else
            gain += w * (x * x - std::min(x * x, shifted)) / 2;
    }
    return gain;
}

} // namespace BandReader
