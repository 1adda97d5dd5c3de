#include "photo/core/AxisReader.h"

#include "photo/core/BandCutter.h"
#include "photo/core/BodySpan.h"
#include "photo/core/BodyTexture.h"
#include "photo/core/Light.h"
#include "photo/core/ReadingRanker.h"

#include <algorithm>
#include <cmath>

namespace BandReader {

namespace {

// Reads the bands along a body's axis, judging its colours as on a beige or
// on a light blue body. `score` is the best reading's, less what it costs to
// doubt the body colour the body's look suggests; `suggested` tells whether
// it does suggest this one; `clear` whether its bands stand clear of the
// body's texture.
TBandReadResult ReadAlongAs(const TPictureView& picture, TProfile profile, bool blueBody,
                            double& score, bool& suggested, bool& clear) {
    TBandReadResult result;
    const TBody& axis = profile.axis;
    const TRgb bodyRgb = BodyColor(profile);
    const TLab bodyLab = ToLab(bodyRgb);
    // Light correction: bring the body to the colour such bodies have under
    // white light, channel by channel in linear light, and judge the bands
    // in that light.
    const bool looksBlue =
        LightFits(bodyRgb, SrgbToLinear(kBlueBody)) < LightFits(bodyRgb, SrgbToLinear(kBeigeBody));
    suggested = looksBlue == blueBody;
    score = -1e18;
    clear = false;
    const TRgb reference = SrgbToLinear(blueBody ? kBlueBody : kBeigeBody);
    const TRgb gain = LightGain(bodyRgb, reference);
    // The body as corrected: the reference itself, unless its shade differs.
    const TLab refLab = Corrected(bodyRgb, gain);
    JudgeAgainstBody(profile, gain, refLab);
    const std::optional<TSpan> span = BodySpan(picture, profile, gain, refLab);
    if (!span) return result;
    const int first = span->first, last = span->last;
    const double step = profile.step;

    const std::vector<TCut> cuts = CutIntoBands(profile, refLab, *span);
    result.BodyFound = true;
    const QPointF unit = profile.unit;
    result.From = profile.from + unit * (first * step);
    result.To = profile.from + unit * (last * step);
    result.BodyWidth = 2 * axis.HalfWidth;
    const std::optional<TRanking> ranking = Rank(NameCuts(cuts, *span));
    if (!ranking) return result;
    // The further the body's look from the colour doubted, the stronger the
    // light it would take.
    score = ranking->topScore - (suggested ? 0 : 1 + 0.25 * std::abs(bodyLab.b + 4));
    result.Readings = ranking->readings;

    const TCandidate& best = ranking->best;
    const std::vector<TSegment>& segs = cuts[static_cast<size_t>(best.cut)].bands;
    clear =
        BandClarity(profile, segs, BodyTexture(picture, profile, gain, *span, segs)) >= kClearBands;
    for (size_t i = 0; i < segs.size(); ++i) {
        const TSegment& s = segs[i];
        const double t = (s.begin + s.end) / 2.0 * step;
        const size_t readingIndex = best.reversed ? segs.size() - 1 - i : i;
        result.Bands.push_back(
            {profile.from + unit * t, (s.end - s.begin) * step, best.colors[readingIndex]});
    }
    if (best.reversed) {
        std::swap(result.From, result.To);
        std::reverse(result.Bands.begin(), result.Bands.end());
    }
    return result;
}

} // namespace

// A light blue body under warm light looks much like a beige one under cool
// light. Both are tried, and the bands decide: in the wrong light they look
// like no paint. Where the suggested colour reads nothing, nothing is read
// here, and the caller's fallbacks stay as they were.
TBandReadResult ReadAlong(const TPictureView& picture, const TBody& axis, double* score,
                          bool* clear) {
    double beigeScore = 0, blueScore = 0;
    bool beigeSuggested = false, blueSuggested = false, beigeClear = false, blueClear = false;
    // The colours along the axis are sampled once for both.
    const TProfile profile = SampleProfile(picture, axis);
    TBandReadResult beige =
        ReadAlongAs(picture, profile, false, beigeScore, beigeSuggested, beigeClear);
    TBandReadResult blue = ReadAlongAs(picture, profile, true, blueScore, blueSuggested, blueClear);
    TBandReadResult& suggested = blueSuggested ? blue : beige;
    if (score) *score = suggested.Readings.empty() ? -1e18 : std::max(beigeScore, blueScore);
    TBandReadResult& chosen =
        suggested.Readings.empty() ? suggested : (blueScore > beigeScore ? blue : beige);
    if (clear) *clear = &chosen == &blue ? blueClear : beigeClear;
    return std::move(chosen);
}

} // namespace BandReader
