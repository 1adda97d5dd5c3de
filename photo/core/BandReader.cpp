#include "photo/core/BandReader.h"

#include "photo/core/AxisReader.h"
#include "photo/core/LineHint.h"

#include <algorithm>

using namespace BandReader;

namespace {

// What doubting the body first found costs a reading of another one (a log
// weight).
constexpr double kDoubt = 1.0;

} // namespace

bool LineNearPicture(const QLineF& line, QSize size) {
    const double w = size.width(), h = size.height();
    // Written so that NaN fails every comparison.
    const auto near = [&](QPointF p) {
        return p.x() >= -w && p.x() <= 2 * w && p.y() >= -h && p.y() <= 2 * h;
    };
    return near(line.p1()) && near(line.p2());
}

namespace {

// The best reading of the picture, and in `clear` whether its bands stand
// clear of the body's texture.
TBandReadResult ReadBest(const TPicture& source, std::optional<QLineF> line, bool& clear) {
    if (source.IsNull() || source.Width() < 4 || source.Height() < 4) return {};
    if (line && !LineNearPicture(*line, source.Size())) return {};
    const TPictureView picture(source);
    if (line) {
        if (line->length() < 4) return {};
        // A line is dragged roughly: the body it points at is read where
        // one stands clear near it; else the body is taken to lie along it.
        if (const std::optional<TBody> near = BodyNearLine(picture, *line)) {
            TBandReadResult read = ReadAlong(picture, *near, nullptr, &clear);
            if (!read.Readings.empty() && clear) return read;
        }
        return ReadAlong(picture, AlongLine(*line), nullptr, &clear);
    }
    const TFoundBodies found = FindBodies(picture);
    std::optional<TBody> body = found.Body;
    double foundScore = -1e18;
    TBandReadResult result =
        body ? ReadAlong(picture, *body, &foundScore, &clear) : TBandReadResult{};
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
        bool otherClear = false;
        TBandReadResult read = ReadAlong(picture, other, &otherScore, &otherClear);
        if (!read.Readings.empty() && otherScore > foundScore + kDoubt) {
            result = std::move(read);
            clear = otherClear;
            foundScore = otherScore;
            body = other;
        }
    };
    // Nothing stood out but perhaps a small part: the whole frame's reading
    // stands unless the part's reads better.
    if (found.Small) consider(*found.Small);
    // A glare spot beside the body may have merged with it: the body is
    // also looked for with the glare taken as background, and the better
    // reading kept.
    if (const std::optional<TBody>& clear = found.PastGlare;
        clear && (!body || !near(*body, *clear)))
        consider(*clear);
    // On a body close to the background's colour only its bands stand out,
    // and one of them may have been taken for the body and read along its
    // length: the row it lies in is read too. Where it read nothing, the
    // turned axis below reads across it.
    if (const std::optional<TBody>& across = found.AcrossBands;
        across && body && !result.Readings.empty() && !near(*body, *across))
        consider(*across);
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
        bool turnedClear = false, wholeClear = false;
        TBandReadResult turned;
        if (body) {
            const QPointF centre = (body->From + body->To) / 2, half = (body->To - body->From) / 2;
            const QPointF across(-half.y() * 1.5, half.x() * 1.5);
            turned = ReadAlong(
                picture, TBody{centre - across, centre + across, body->HalfWidth, body->Slack},
                &turnedScore, &turnedClear);
        }
        TBandReadResult whole = ReadAlong(picture, WholeFrame(picture), &wholeScore, &wholeClear);
        if (!result.Readings.empty() && foundScore >= std::max(turnedScore, wholeScore))
            return result;
        if (!turned.Readings.empty() && turnedScore >= wholeScore) {
            result = std::move(turned);
            clear = turnedClear;
        } else if (!whole.Readings.empty() || !result.BodyFound) {
            result = std::move(whole);
            clear = wholeClear;
        }
    }
    return result;
}

} // namespace

TBandReadResult ReadBands(const TPicture& source, std::optional<QLineF> line) {
    bool clear = false;
    TBandReadResult result = ReadBest(source, line, clear);
    // What is read best is no resistor where its bands are only the
    // texture of what was taken for a body.
    if (!clear) {
        result.Readings.clear();
        result.Bands.clear();
    }
    return result;
}
