#include "photo/core/BandReader.h"

#include "bands/core/ESeries.h"
#include "foundation/core/Units.h"
#include "photo/core/BandCutter.h"
#include "photo/core/BodyFinder.h"
#include "photo/core/BodySpan.h"
#include "photo/core/Light.h"
#include "photo/core/Paints.h"
#include "photo/core/PictureView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>

using namespace BandReader;

namespace {

// How far the bands' saturation may be off the paints', and what assuming so
// costs a reading (as a log weight).
constexpr std::array<double, 2> kChromaScales{0.8, 1.25};
constexpr double kChromaScaleCost = 1.5;

// ------------------------------------------------------------------ readings

bool IsDigit(TBandColor c) {
    return c >= bcBlack && c <= bcWhite;
}

bool InTable(TESeries series, int digits) {
    const auto table = SeriesTable(series);
    return std::find(table.begin(), table.end(), digits) != table.end();
}

struct Candidate {
    std::vector<TBandColor> colors;
    double score = 0;
    int segmentation = 0;
    bool reversed = false;
};

double Gap(const TSegment& a, const TSegment& b) {
    return b.begin - a.end;
}

// Evidence of the reading direction from where the bands sit: the tolerance
// band stands apart behind a wider gap, and the first band is the nearer to
// its end.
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

// Bands of one photo are seen in the same light, so they are judged against
// each other too: two bands that measure clearly apart should not share a
// name, and two that measure alike should not get different ones. This
// tells red from brown where the light has moved both towards one paint.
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

// The body's own shade varies from part to part, and its light correction
// brings every body to one reference, so all bands of a photo may come out
// a little lighter or darker than the paints. The evidence a reading gains
// when its bands are allowed one common lightness shift, of which small
// ones are likelier: a band lighter than its neighbours stays grey rather
// than black when every band of the photo is dark. Metal bands (gold,
// silver) throw back the light and take no part in the shift; but where
// they lie in the same shade as the rest they may follow it, so a gold band
// as dark as its neighbours is not taken for brown.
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

// The light the bands lie in, against the light the body was corrected to:
// bands in the shade of a rounded body or in a dim photo come out darker and
// duller together. Each exposure below full light costs a reading this much
// (a log weight) a step.
constexpr std::array<double, 2> kExposures{1, 0.8};
constexpr double kExposureCost = 2.25;

void Enumerate(const std::vector<TSegment>& segs, int first, int last, int segmentation,
               double missed, std::vector<Candidate>& out) {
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
                const Candidate c{reading, score, segmentation, reversed};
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

// `score`, when given, gets the best reading's score (lowest when none).
TBandReadResult ReadAlong(const TPictureView& img, const TBody& axis, double* score = nullptr);

} // namespace

// What is plausible of a complete reading, as a log weight: digits and
// multiplier in their places, a tolerance colour that exists, and the value
// in the series its tolerance is sold in. Nothing rules a reading out
// except bands that cannot stand where they are.
std::optional<double> ReadingPlausibility(const std::vector<TBandColor>& c) {
    const int n = static_cast<int>(c.size());
    const int digitsCount = n <= 4 ? 2 : 3;
    for (int i = 0; i < digitsCount; ++i)
        if (!IsDigit(c[static_cast<size_t>(i)])) return std::nullopt;
    if (n == 6 && !IsDigit(c[5])) return std::nullopt;
    double w = 0;
    if (c[0] == bcBlack) w -= 6;
    const TBandReading r = DescribeReading(c);
    int digits = 0;
    for (int i = 0; i < digitsCount; ++i)
        digits = digits * 10 + (c[static_cast<size_t>(i)] - bcBlack);
    const TBandColor multiplier = c[static_cast<size_t>(digitsCount)];
    if (multiplier == bcGray || multiplier == bcWhite) w -= 3;
    if (multiplier == bcSilver) w -= 1;
    if (r.Ohms > 22e6 || r.Ohms < 0.1) w -= 2;
    // Four-band parts are mostly 5 % and 10 % carbon film; precise parts
    // carry five bands.
    constexpr double kPreciseFourBands = 0.8;
    // Tolerances finer than 1 % come on five bands or more.
    constexpr double kFineFourBands = 2.5;
    static constexpr std::array<double, 13> kCountWeight{0, 0, 0, -3.0, 0, -0.4, -1.5};
    w += kCountWeight[static_cast<size_t>(n)];
    if (n >= 4) {
        const TBandColor tol = c[static_cast<size_t>(digitsCount + 1)];
        switch (tol) {
        case bcGold:
        case bcSilver:
            if (n >= 5) w -= 1.5;
            break;
        case bcBrown:
        case bcRed:
            if (n == 4) w -= kPreciseFourBands;
            break;
        case bcGreen:
        case bcBlue:
        case bcViolet:
        case bcGray:
            w -= 1 + (n == 4 ? kFineFourBands : 0);
            break;
        default:
            w -= 4; // no such tolerance is sold
        }
        const bool precise = tol != bcGold && tol != bcSilver;
        const bool e24 = digitsCount == 2 ? InTable(esE24, digits)
                                          : digits % 10 == 0 && InTable(esE24, digits / 10);
        const bool e96 = digitsCount == 3 && InTable(esE96, digits);
        if (precise ? !(e24 || e96) : !e24)
            w -= 2.5;
        else if (!precise && digitsCount == 2 && !InTable(esE12, digits))
            w -= 0.8; // most 5 % parts sold are E6/E12 values
    } else if (!InTable(esE12, digits)) {
        w -= 2; // 20 % parts are E6/E12 values
    }
    return w;
}

TBandReading DescribeReading(const std::vector<TBandColor>& colors) {
    TBandReading r;
    r.Colors = colors;
    std::array<TBandColor, 7> c{};
    const int n = static_cast<int>(colors.size());
    for (int i = 0; i < n && i < 6; ++i)
        c[static_cast<size_t>(i + 1)] = colors[static_cast<size_t>(i)];
    const TBandResult result = DecodeBands(n, c.data());
    double unitOhms = 1;
    for (size_t u = 0; u < OhmUnits.size(); ++u)
        if (result.ValueUnit == UnitSymbol(u)) unitOhms = OhmUnits[u].Ohms;
    r.Ohms = result.Value * unitOhms;
    r.TolerancePercent = result.Tolerance;
    r.TempCoefficient = result.TempCoefficient;
    return r;
}

// What doubting the body first found costs a reading of another one (a log
// weight).
constexpr double kDoubt = 1.0;

TBandReadResult ReadBands(const QImage& source, std::optional<QLineF> line) {
    if (source.isNull() || source.width() < 4 || source.height() < 4) return {};
    const QImage rgb =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    const TPictureView img(rgb);
    if (line) {
        if (line->length() < 4) return {};
        // A body is about a third as wide as it is long. The line may stop
        // a little short of the body's ends, on the shade of a bulging end
        // with a band beside it: the profile looks a little past them.
        return ReadAlong(
            img, TBody{line->p1(), line->p2(), 0.15 * line->length(), 0.25 * line->length()});
    }
    const TFoundBodies found = FindBodies(img);
    std::optional<TBody> body = found.Body;
    double foundScore = -1e18;
    TBandReadResult result = body ? ReadAlong(img, *body, &foundScore) : TBandReadResult{};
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
        TBandReadResult read = ReadAlong(img, other, &otherScore);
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
        return p.x() < 0 || p.y() < 0 || p.x() >= img.Width() || p.y() >= img.Height();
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
                img, TBody{centre - across, centre + across, body->HalfWidth, body->Slack},
                &turnedScore);
        }
        TBandReadResult whole = ReadAlong(img, WholeFrame(img), &wholeScore);
        if (!result.Readings.empty() && foundScore >= std::max(turnedScore, wholeScore))
            return result;
        if (!turned.Readings.empty() && turnedScore >= wholeScore)
            result = std::move(turned);
        else if (!whole.Readings.empty() || !result.BodyFound)
            result = std::move(whole);
    }
    return result;
}

namespace {

// Reads the bands along a body's axis, judging its colours as on a beige or
// on a light blue body. `score` is the best reading's, less what it costs to
// doubt the body colour the body's look suggests; `suggested` tells whether
// it does suggest this one.
TBandReadResult ReadAlongAs(const TPictureView& img, const TBody& axis, bool blueBody,
                            double& score, bool& suggested);

// A light blue body under warm light looks much like a beige one under cool
// light. Both are tried, and the bands decide: in the wrong light they look
// like no paint. Where the suggested colour reads nothing, nothing is read
// here, and the caller's fallbacks stay as they were.
TBandReadResult ReadAlong(const TPictureView& img, const TBody& axis, double* score) {
    double beigeScore = 0, blueScore = 0;
    bool beigeSuggested = false, blueSuggested = false;
    TBandReadResult beige = ReadAlongAs(img, axis, false, beigeScore, beigeSuggested);
    TBandReadResult blue = ReadAlongAs(img, axis, true, blueScore, blueSuggested);
    TBandReadResult& suggested = blueSuggested ? blue : beige;
    if (score) *score = suggested.Readings.empty() ? -1e18 : std::max(beigeScore, blueScore);
    if (suggested.Readings.empty()) return suggested;
    return blueScore > beigeScore ? blue : beige;
}

TBandReadResult ReadAlongAs(const TPictureView& img, const TBody& axis, bool blueBody,
                            double& score, bool& suggested) {
    TBandReadResult result;
    TProfile profile = SampleProfile(img, axis);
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
    const std::optional<TSpan> span = BodySpan(img, profile, gain, refLab);
    if (!span) return result;
    const int first = span->first, last = span->last;
    const double step = profile.step;

    const std::vector<TCut> cuts = CutIntoBands(profile, refLab, *span);
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const std::vector<TSegment>& segs = cuts[i].bands;
        const double missed = cuts[i].missed;
        Enumerate(segs, first, last, static_cast<int>(i), missed, candidates);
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
            Enumerate(scaled, first, last, static_cast<int>(i), missed + kChromaScaleCost,
                      candidates);
        }
    }
    result.BodyFound = true;
    const QPointF unit = profile.unit;
    result.From = profile.from + unit * (first * step);
    result.To = profile.from + unit * (last * step);
    result.BodyWidth = 2 * axis.HalfWidth;
    if (candidates.empty()) return result;

    // Each reading once, with its best score.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
    // The further the body's look from the colour doubted, the stronger the
    // light it would take.
    score = candidates[0].score - (suggested ? 0 : 1 + 0.25 * std::abs(bodyLab.b + 4));
    double total = 0;
    for (const Candidate& c : candidates)
        total += std::exp(c.score - candidates[0].score);
    // Close-ups give over ten thousand candidates: readings are looked up
    // by their colours, not compared with every one kept so far.
    std::vector<Candidate> unique;
    std::vector<double> shares;
    std::map<std::vector<TBandColor>, size_t> index;
    for (const Candidate& c : candidates) {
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
        if (result.Readings.size() == 5) break;
        TBandReading r = DescribeReading(unique[i].colors);
        r.Confidence = std::clamp(shares[i], 0.0, 1.0);
        result.Readings.push_back(std::move(r));
    }

    const Candidate& best = unique[order[0]];
    const std::vector<TSegment>& segs = cuts[static_cast<size_t>(best.segmentation)].bands;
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
