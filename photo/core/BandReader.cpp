#include "photo/core/BandReader.h"

#include "photo/core/BandCutter.h"
#include "photo/core/BodySpan.h"
#include "photo/core/Light.h"
#include "photo/core/ReadingRanker.h"

#include <algorithm>
#include <cmath>

using namespace BandReader;

namespace {

// What doubting the body first found costs a reading of another one (a log
// weight).
constexpr double kDoubt = 1.0;

// Reads the bands along a body's axis, judging its colours as on a beige or
// on a light blue body. `score` is the best reading's, less what it costs to
// doubt the body colour the body's look suggests; `suggested` tells whether
// it does suggest this one.
TBandReadResult ReadAlongAs(const TPictureView& picture, const TBody& axis, bool blueBody,
                            double& score, bool& suggested) {
    TBandReadResult result;
    TProfile profile = SampleProfile(picture, axis);
    const TRgb bodyRgb = BodyColor(profile);
    const TLab bodyLab = ToLab(bodyRgb);
    // Light correction: bring the body to the colour such bodies have under
    // white light, channel by channel in linear light, and judge the bands
    // in that light.
    const bool looksBlue =
        LightFits(bodyRgb, SrgbToLinear(kBlueBody)) < LightFits(bodyRgb, SrgbToLinear(kBeigeBody));
    suggested = looksBlue == blueBody;
    score = -1e18;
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

// A light blue body under warm light looks much like a beige one under cool
// light. Both are tried, and the bands decide: in the wrong light they look
// like no paint. Where the suggested colour reads nothing, nothing is read
// here, and the caller's fallbacks stay as they were.
// `score`, when given, gets the best reading's score (lowest when none).
TBandReadResult ReadAlong(const TPictureView& picture, const TBody& axis, double* score = nullptr) {
    double beigeScore = 0, blueScore = 0;
    bool beigeSuggested = false, blueSuggested = false;
    TBandReadResult beige = ReadAlongAs(picture, axis, false, beigeScore, beigeSuggested);
    TBandReadResult blue = ReadAlongAs(picture, axis, true, blueScore, blueSuggested);
    TBandReadResult& suggested = blueSuggested ? blue : beige;
    if (score) *score = suggested.Readings.empty() ? -1e18 : std::max(beigeScore, blueScore);
    if (suggested.Readings.empty()) return suggested;
    return blueScore > beigeScore ? blue : beige;
}

} // namespace

TBandReadResult ReadBands(const QImage& source, std::optional<QLineF> line) {
    if (source.isNull() || source.width() < 4 || source.height() < 4) return {};
    const QImage rgb =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    const TPictureView picture(rgb);
    if (line) {
        if (line->length() < 4) return {};
        // A body is about a third as wide as it is long. The line may stop
        // a little short of the body's ends, on the shade of a bulging end
        // with a band beside it: the profile looks a little past them.
        return ReadAlong(
            picture, TBody{line->p1(), line->p2(), 0.15 * line->length(), 0.25 * line->length()});
    }
    const TFoundBodies found = FindBodies(picture);
    std::optional<TBody> body = found.Body;
    double foundScore = -1e18;
    TBandReadResult result = body ? ReadAlong(picture, *body, &foundScore) : TBandReadResult{};
    const auto near = [](const TBody& x, const TBody& y) {
        const double tolerance = 0.05 * QLineF(x.From, x.To).length();
        const auto close = [&](QPointF p, QPointF q) { return QLineF(p, q).length() < tolerance; };
        return (close(x.From, y.From) && close(x.To, y.To)) ||
               (close(x.From, y.To) && close(x.To, y.From));
    };
    // Another body's reading replaces the first one's where it scores better
    // by what doubting the first costs.
    const auto consider = [&](const TBody& other) {
        double otherScore = -1e18;
        TBandReadResult read = ReadAlong(picture, other, &otherScore);
        if (!read.Readings.empty() && otherScore > foundScore + kDoubt) {
            result = std::move(read);
            foundScore = otherScore;
            body = other;
        }
    };
    // A glare spot beside the body may have merged with it: the body is
    // also looked for with the glare taken as background, and the better
    // reading kept.
    if (const std::optional<TBody>& clear = found.PastGlare;
        clear && (!body || !near(*body, *clear)))
        consider(*clear);
    // So may lit patches of a surface in light and shade: the body found
    // against both of its colours is read too, where the first one read
    // anything (else the fallbacks below judge).
    if (const std::optional<TBody>& two = found.TwoTone;
        two && body && !result.Readings.empty() && !near(*body, *two))
        consider(*two);
    // A part that runs out of the picture at both ends may be a band lying
    // across a body that fills the frame rather than a body.
    const auto outside = [&](const QPointF& p) {
        return p.x() < 0 || p.y() < 0 || p.x() >= picture.Width() || p.y() >= picture.Height();
    };
    const bool spans = body && outside(body->From) && outside(body->To);
    // Where the part found reads nothing or spans the picture, it may be a
    // band lying across a body close to the background's colour (the body
    // runs the other way through it), or a lit patch of a body that fills
    // the frame (the frame is the body). So may any part found where the
    // picture's commonest colour is not the one around its edges: there the
    // body may fill the frame, and what stands out from it is a band or a
    // glint on it. Both are read, and the best of all readings kept.
    if (result.Readings.empty() || spans || found.CommonInside) {
        double turnedScore = -1e18, wholeScore = -1e18;
        TBandReadResult turned;
        if (body) {
            const QPointF centre = (body->From + body->To) / 2, half = (body->To - body->From) / 2;
            const QPointF across(-half.y() * 1.5, half.x() * 1.5);
            turned = ReadAlong(
                picture, TBody{centre - across, centre + across, body->HalfWidth, body->Slack},
                &turnedScore);
        }
        TBandReadResult whole = ReadAlong(picture, WholeFrame(picture), &wholeScore);
        if (!result.Readings.empty() && foundScore >= std::max(turnedScore, wholeScore))
            return result;
        if (!turned.Readings.empty() && turnedScore >= wholeScore)
            result = std::move(turned);
        else if (!whole.Readings.empty() || !result.BodyFound)
            result = std::move(whole);
    }
    return result;
}
