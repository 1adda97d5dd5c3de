#include "photo/core/LineHint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace BandReader {

namespace {

// A drag runs along the body but strays: its ends up to 15 % of the body's
// length off the body's, the line up to 30 % of the body's width across and
// 6 degrees turned. A body is at least an eighth and at most about half as
// wide as it is long.
//
// Across the line the body's edges are looked for this far either side, as
// a share of the line's length: half the widest body, and the drag's shift.
constexpr double kReach = 0.5;
constexpr int kAcross = 201; // samples across; the middle one on the line
// Stations across which the edges are looked for, on the part of the line
// that lies on the body however short or long the drag is.
constexpr int kStations = 11;
constexpr double kFirstStation = 0.15, kLastStation = 0.85;
// The axis may be turned from the line by the drag's 6 degrees and a little
// more, in steps that move the farthest station by about a sample.
constexpr int kTurnSteps = 8;
constexpr double kTurnStep = std::numbers::pi / 180;
// The body is at least this wide, as a share of the line's length (an eighth
// of a body's length on a drag that runs 30 % onto the leads).
constexpr double kLeastHalfWidth = 0.05;
// The line's middle lies on the body, off its axis by at most the drag's 30 %
// of the width and its turn: this share of the half width.
constexpr double kMostOffAxis = 0.7;
// A band is about a sixteenth of a body's length wide.
constexpr double kBand = 0.06;
// An edge this far off in colour (CIELAB), on average over the stations that
// see it, is clearly more than the eye just tells apart (about 2.3); noise
// and a surface's texture, averaged so, step less.
constexpr double kClearEdge = 3;

QPointF Turned(QPointF u, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * u.x() - s * u.y(), s * u.x() + c * u.y()};
}

TRgb Mean(const TPictureView& picture, std::initializer_list<QPointF> points) {
    TRgb sum;
    for (const QPointF& p : points) {
        const TRgb c = ToLinear(
            picture.At(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))));
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
    }
    const double n = static_cast<double>(points.size());
    return {sum.r / n, sum.g / n, sum.b / n};
}

struct TEdges {
    double offset = 0, halfWidth = 0, turn = 0;
    double strength = 0; // the weaker edge's step, on average
    double score = 0;    // less how the two sides differ
};

// The body's two long edges: the pair of parallel lines, on either side of
// the line's middle, that most of the stations across the line see as a
// step in colour, the same step at both: the body's colour inside both and
// the same surface beside both. Bands' edges run across the body and a lead
// is far thinner, so neither makes such a pair; nor does a glare streak
// along the body (beside one of its edges lies the body) or a line on the
// surface beside it (inside one edge lies the surface).
TEdges FindEdges(const TPictureView& picture, QPointF from, QPointF u, QPointF n, double length) {
    const double step = 2 * kReach * length / (kAcross - 1);
    constexpr int kMid = kAcross / 2;
    // How much each station's colour steps at each sample across, the step
    // taken over a few samples against blur; the colours beside a step are
    // looked at just past it.
    constexpr int kSpan = 2, kBeside = kSpan + 1;
    std::array<std::array<TLab, kAcross>, kStations> lab;
    std::array<std::array<double, kAcross>, kStations> steps{};
    std::array<double, kStations> along{};
    for (int s = 0; s < kStations; ++s) {
        const double t = kFirstStation + (kLastStation - kFirstStation) * s / (kStations - 1);
        along[static_cast<size_t>(s)] = (t - 0.5) * length;
        const QPointF at = from + u * (t * length);
        auto& l = lab[static_cast<size_t>(s)];
        for (int j = 0; j < kAcross; ++j) {
            // Averaged along the edge, which runs along the line.
            const QPointF p = at + n * ((j - kMid) * step);
            l[static_cast<size_t>(j)] = ToLab(Mean(picture, {p - u * step, p, p + u * step}));
        }
        for (int j = kSpan; j < kAcross - kSpan; ++j)
            steps[static_cast<size_t>(s)][static_cast<size_t>(j)] =
                Distance(l[static_cast<size_t>(j + kSpan)], l[static_cast<size_t>(j - kSpan)]);
    }
    TEdges best, strongest;
    const int least = std::max(1, static_cast<int>(kLeastHalfWidth * length / step));
    for (int k = -kTurnSteps; k <= kTurnSteps; ++k) {
        const double turn = k * kTurnStep, slope = std::tan(turn);
        // The steps and colours of all stations along lines at this turn,
        // by where they cross the line's middle.
        std::array<double, kAcross> sum{};
        std::array<TLab, kAcross> colour{};
        for (int s = 0; s < kStations; ++s) {
            const int shift =
                static_cast<int>(std::lround(along[static_cast<size_t>(s)] * slope / step));
            for (int j = 0; j < kAcross; ++j) {
                const auto i = static_cast<size_t>(std::clamp(j + shift, 0, kAcross - 1));
                const auto o = static_cast<size_t>(j);
                sum[o] += steps[static_cast<size_t>(s)][i] / kStations;
                const TLab& c = lab[static_cast<size_t>(s)][i];
                colour[o] = {colour[o].L + c.L / kStations, colour[o].a + c.a / kStations,
                             colour[o].b + c.b / kStations};
            }
        }
        const auto at = [&](int j) {
            return colour[static_cast<size_t>(std::clamp(j, 0, kAcross - 1))];
        };
        for (int a = 0; a < kMid; ++a)
            for (int b = std::max(a + 2 * least, kMid + 1); b < kAcross; ++b) {
                const double half = (b - a) / 2.0, centre = (a + b) / 2.0 - kMid;
                if (std::abs(centre) > kMostOffAxis * half) continue;
                // Both edges must be there: the weaker one counts.
                const double strength =
                    std::min(sum[static_cast<size_t>(a)], sum[static_cast<size_t>(b)]);
                if (strength > strongest.strength)
                    strongest = {centre * step, half * step, turn, strength, 0};
                if (strength <= best.score) continue;
                const double score = strength - Distance(at(a - kBeside), at(b + kBeside)) -
                                     Distance(at(a + kBeside), at(b - kBeside));
                if (score > best.score) best = {centre * step, half * step, turn, strength, score};
            }
    }
    // Where no pair looks the same on both sides (a shadow beside one edge,
    // a body running out of the picture), the strongest pair is taken.
    return best.score > 0 ? best : strongest;
}

// Where the body ends along its axis through `centre` (direction `u`, across
// `n`), `half` wide: as far as what lies inside its edges stands off what
// lies beside them, past gaps no wider than a band that looks like the
// background. Before and after the centre, along the axis; none where the
// body's middle does not stand off its surroundings.
std::optional<std::pair<double, double>> FindEnds(const TPictureView& picture, QPointF centre,
                                                  QPointF u, QPointF n, double half,
                                                  double length) {
    // A drag stops at most 15 % of the body's length short of each end.
    constexpr double kBeyond = 0.9, kStation = 0.02, kGap = 0.1, kCentral = 0.25;
    constexpr int kReachStations = static_cast<int>(kBeyond / kStation);
    constexpr int kCount = 2 * kReachStations + 1;
    std::array<double, kCount> off{};
    for (int i = 0; i < kCount; ++i) {
        const QPointF at = centre + u * ((i - kReachStations) * kStation * length);
        // Inside each edge and beside it, past a cap that bulges wider
        // than the middle: a lead, far thinner than the body, leaves both
        // alike; a glare streak may wash out one side of the body.
        double most = 0;
        for (const double side : {-1.0, 1.0}) {
            const QPointF v = n * (side * half);
            const TLab inside = ToLab(Mean(picture, {at + v * 0.5, at + v * 0.7}));
            const TLab beside = ToLab(Mean(picture, {at + v * 1.6, at + v * 1.8}));
            most = std::max(most, Distance(inside, beside));
        }
        off[static_cast<size_t>(i)] = most;
    }
    constexpr int kCentralStations = static_cast<int>(kCentral / kStation);
    std::vector<double> central(off.begin() + kReachStations - kCentralStations,
                                off.begin() + kReachStations + kCentralStations + 1);
    std::nth_element(central.begin(), central.begin() + central.size() / 2, central.end());
    const double typical = central[central.size() / 2];
    if (typical < kClearEdge) return std::nullopt;
    // Bands may stand off less than the body: half its contrast is body.
    const auto body = [&](int i) { return off[static_cast<size_t>(i)] >= 0.5 * typical; };
    constexpr int kGapStations = static_cast<int>(kGap / kStation);
    const auto reach = [&](int dir) {
        int end = kReachStations;
        for (int i = kReachStations + dir, gap = 0; i >= 0 && i < kCount && gap <= kGapStations;
             i += dir) {
            if (body(i)) {
                end = i;
                gap = 0;
            } else {
                ++gap;
            }
        }
        return (end - kReachStations + 0.5 * dir) * kStation * length;
    };
    return std::pair{reach(-1), reach(1)};
}

} // namespace

std::optional<TBody> BodyNearLine(const TPictureView& picture, const QLineF& line) {
    const double length = line.length();
    if (!(length >= 4)) return std::nullopt;
    const QPointF u = (line.p2() - line.p1()) / length, n(-u.y(), u.x());
    const TEdges edges = FindEdges(picture, line.p1(), u, n, length);
    if (edges.strength < kClearEdge) return std::nullopt;
    const QPointF axis = Turned(u, edges.turn), across(-axis.y(), axis.x());
    const QPointF centre = line.center() + n * edges.offset;
    const auto ends = FindEnds(picture, centre, axis, across, edges.halfWidth, length);
    if (!ends) return std::nullopt;
    const QPointF from = centre + axis * ends->first, to = centre + axis * ends->second;
    const double found = ends->second - ends->first;
    // A line that already runs along the body, each end within a band's
    // width of the body's, is read as drawn: the person's ends are finer
    // than the stations that found the body's.
    const auto near = [&](QPointF p, QPointF q) { return QLineF(p, q).length() <= kBand * found; };
    if (near(line.p1(), from) && near(line.p2(), to)) return AlongLine(line);
    // The ends are found where a rounded end narrows to half the body's
    // width; the reader trims what lies past the body, so they are given a
    // band's width more.
    TBody body;
    body.From = from - axis * (kBand * found);
    body.To = to + axis * (kBand * found);
    // The profile samples the middle of the body, as along any line: about
    // a third of its length wide, and no wider than its edges.
    body.HalfWidth = std::min(edges.halfWidth, 0.15 * QLineF(body.From, body.To).length());
    // It looks a little past the ends, for a band on a rounded end.
    body.Slack = 0.25 * found;
    return body;
}

TBody AlongLine(const QLineF& line) {
    // A body is about a third as wide as it is long. The line may stop a
    // little short of the body's ends, on the shade of a bulging end with a
    // band beside it: the profile looks a little past them.
    return {line.p1(), line.p2(), 0.15 * line.length(), 0.25 * line.length()};
}

} // namespace BandReader
