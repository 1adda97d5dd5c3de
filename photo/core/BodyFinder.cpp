#include "photo/core/BodyFinder.h"

#include "photo/core/StandingParts.h"

#include <algorithm>
#include <cmath>

namespace BandReader {

TBody WholeFrame(const TPictureView& picture) {
    TBody body;
    const double w = picture.Width(), h = picture.Height();
    if (w >= h) {
        body.From = {0, h / 2};
        body.To = {w - 1, h / 2};
        body.HalfWidth = h / 2;
    } else {
        body.From = {w / 2, 0};
        body.To = {w / 2, h - 1};
        body.HalfWidth = w / 2;
    }
    return body;
}

namespace {

// The body: the largest part clear of the picture's edges (panel edges,
// fabric and shadows run off it), long parts before round ones (glare); none
// when no part is clear of them. `score` gets its score.
const TPart* Likeliest(const TSmallPicture& s, const std::vector<TPart>& parts, double& score) {
    const TPart* best = nullptr;
    double bestScore = 0;
    const double minArea = std::max(12.0, 0.0008 * static_cast<double>(s.lab.size()));
    for (const TPart& part : parts) {
        if (part.borders > 0 || static_cast<double>(part.pixels.size()) < minArea) continue;
        const double w = part.maxX - part.minX + 1, h = part.maxY - part.minY + 1;
        const double fill = static_cast<double>(part.pixels.size()) / (w * h);
        // Long parts fill little of their box when diagonal; judge by the
        // box's sides and the fill together.
        const double elongation = std::max(w, h) / std::min(w, h) + (fill < 0.5 ? 1.0 : 0.0);
        const double partScore =
            static_cast<double>(part.pixels.size()) * std::clamp(elongation / 1.5, 0.5, 2.0);
        if (partScore > bestScore) {
            bestScore = partScore;
            best = &part;
        }
    }
    score = bestScore;
    return best;
}

// A part's axis on the small picture: its centre, its direction, and how far
// its core reaches along (uMin to uMax) and across (vMax) the axis.
struct TAxis {
    double cx = 0, cy = 0, ux = 1, uy = 0;
    double uMin = 1e9, uMax = -1e9, vMax = 0;
};

// The axis by the part's second moments.
TAxis AxisOf(const TSmallPicture& s, const TPart& part) {
    TAxis a;
    double cx = 0, cy = 0;
    for (int p : part.pixels) {
        cx += p % s.w;
        cy += p / s.w;
    }
    const double n = static_cast<double>(part.pixels.size());
    cx /= n;
    cy /= n;
    double sxx = 0, syy = 0, sxy = 0;
    for (int p : part.pixels) {
        const double dx = p % s.w - cx, dy = p / s.w - cy;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    a.cx = cx;
    a.cy = cy;
    a.ux = std::cos(angle);
    a.uy = std::sin(angle);
    for (int p : part.pixels) {
        const double dx = p % s.w - cx, dy = p / s.w - cy;
        const double u = dx * a.ux + dy * a.uy, v = -dx * a.uy + dy * a.ux;
        a.uMin = std::min(a.uMin, u);
        a.uMax = std::max(a.uMax, u);
        a.vMax = std::max(a.vMax, std::abs(v));
    }
    return a;
}

// A body close to the background's colour stands out by its bands alone,
// and the likeliest part is then a band: a stripe as long as the body is
// thick. The bands of one body lie parallel and side by side across their
// length, all about as long; a lone stripe of a texture has no such
// neighbours beside it. Where the part has them, the body runs across them:
// its axis through their centres, from the first to the last, and its width
// their length. None where the part has no such neighbour.
std::optional<TAxis> RowOfBands(const TSmallPicture& s, const std::vector<TPart>& parts,
                                const TPart& best, const TAxis& a) {
    const double length = a.uMax - a.uMin;
    // A stripe is at least twice as long as it is thick.
    if (length < 4 * std::max(a.vMax, 1.0)) return std::nullopt;
    // Bands are parallel to within the slant of a picture taken at an angle.
    const double parallel = std::cos(15 * std::acos(-1.0) / 180);
    double lo = 0, hi = 0, along = 0;
    int members = 1;
    for (const TPart& part : parts) {
        // A thin band stands out in fewer pixels than a thick one.
        if (&part == &best || part.borders > 0 || 4 * part.pixels.size() < best.pixels.size())
            continue;
        const TAxis b = AxisOf(s, part);
        const double bLength = b.uMax - b.uMin;
        if (std::abs(b.ux * a.ux + b.uy * a.uy) < parallel) continue;
        if (bLength < 0.5 * length || bLength > 2 * length) continue;
        const double dx = b.cx - a.cx, dy = b.cy - a.cy;
        const double u = dx * a.ux + dy * a.uy, v = -dx * a.uy + dy * a.ux;
        // Side by side: centred on the same line across the body, and no
        // further from the part than a body is long (three times its
        // thickness at most).
        if (std::abs(u) > 0.25 * length || std::abs(v) > 3 * length) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        along += u;
        ++members;
    }
    if (members < 2) return std::nullopt;
    TAxis row;
    const double shift = along / members;
    row.cx = a.cx + shift * a.ux;
    row.cy = a.cy + shift * a.uy;
    row.ux = -a.uy;
    row.uy = a.ux;
    row.uMin = lo;
    row.uMax = hi;
    row.vMax = 0.5 * length;
    return row;
}

// A band of the background's colour cuts the body in pieces: a piece on the
// same axis, lying within the body's width of it and close along it, belongs
// to the same body. The axis is lengthened over such pieces.
void JoinPieces(const TSmallPicture& s, const std::vector<TPart>& parts, const TPart& best,
                double radius, TAxis& a) {
    const double side = std::max(a.vMax, radius) * 1.3;
    for (bool grown = true; grown;) {
        grown = false;
        for (const TPart& part : parts) {
            if (&part == &best || part.borders > 0 || part.pixels.empty()) continue;
            double lo = 1e9, hi = -1e9, vLo = 1e9, vHi = -1e9;
            for (int p : part.pixels) {
                const double dx = p % s.w - a.cx, dy = p / s.w - a.cy;
                const double u = dx * a.ux + dy * a.uy, v = -dx * a.uy + dy * a.ux;
                lo = std::min(lo, u);
                hi = std::max(hi, u);
                vLo = std::min(vLo, v);
                vHi = std::max(vHi, v);
            }
            // As wide as the body and centred on its axis.
            if (vLo < -side || vHi > side || vHi - vLo < a.vMax || std::abs(vHi + vLo) > a.vMax)
                continue;
            if (lo >= a.uMin && hi <= a.uMax) continue;
            if (lo > a.uMax + 3 * radius || hi < a.uMin - 3 * radius) continue;
            a.uMin = std::min(a.uMin, lo);
            a.uMax = std::max(a.uMax, hi);
            grown = true;
        }
    }
}

// The body may go on past its core where it merged with something that runs
// off the picture (a lead's shadow reaching the panel's edge), or where noise
// has cut it: it goes on as long as slices across the axis stand out about
// as thickly as its core's, past gaps no wider than a band of the
// background's colour. Where it ends along the axis, before and after.
std::pair<double, double> Grown(const TSmallPicture& s, const std::vector<std::uint8_t>& mask,
                                const TAxis& a, double half) {
    // How many pixels of a slice at `t` along the axis stand out; none past
    // the picture.
    const auto slice = [&](double t) {
        int in = 0, all = 0;
        for (double v = -half; v <= half; v += 1) {
            const int x = static_cast<int>(std::lround(a.cx + t * a.ux - v * a.uy));
            const int y = static_cast<int>(std::lround(a.cy + t * a.uy + v * a.ux));
            if (x < 0 || y < 0 || x >= s.w || y >= s.h) continue;
            ++all;
            in += mask[static_cast<size_t>(y * s.w + x)];
        }
        return all ? in : -1;
    };
    // The body is as thick as most of its core's slices: half of that is
    // still body, where a lead is far thinner.
    std::vector<int> thickness;
    for (double t = a.uMin; t <= a.uMax; t += 1)
        thickness.push_back(std::max(0, slice(t)));
    std::nth_element(thickness.begin(), thickness.begin() + thickness.size() / 2, thickness.end());
    const double thick = 0.5 * thickness[thickness.size() / 2];
    const auto grow = [&](double from, double dir) {
        double end = from;
        for (double t = from + dir, gap = 0; gap <= half; t += dir) {
            const int in = slice(t);
            if (in < 0) break;
            if (in > 0 && in >= thick) {
                end = t;
                gap = 0;
            } else {
                ++gap;
            }
        }
        return end;
    };
    return {grow(a.uMin, -1), grow(a.uMax, 1)};
}

// The body along `a` from `uMin` to `uMax`, `half` thick on each side, in
// picture pixels.
TBody Along(const TSmallPicture& s, const TAxis& a, double uMin, double uMax, double half,
            double score) {
    const double k = s.scale;
    TBody body;
    body.From = {s.x0 + (a.cx + 0.5 + uMin * a.ux) * k, s.y0 + (a.cy + 0.5 + uMin * a.uy) * k};
    body.To = {s.x0 + (a.cx + 0.5 + uMax * a.ux) * k, s.y0 + (a.cy + 0.5 + uMax * a.uy) * k};
    body.HalfWidth = half * k;
    body.Slack = 0.4 * (uMax - uMin) * k;
    body.Measured = true;
    body.Score = score;
    return body;
}

} // namespace

std::optional<TBody> FindBody(const TSmallPicture& s, const TBackground& bg, double threshold,
                              std::optional<TBody>* across) {
    const TStandingParts standing = StandingParts(s, bg, threshold);
    double score = 0;
    const TPart* best = Likeliest(s, standing.parts, score);
    if (!best) return std::nullopt;
    TAxis a = AxisOf(s, *best);
    if (const std::optional<TAxis> row = RowOfBands(s, standing.parts, *best, a); row && across) {
        // The profile finds where the body's colour ends past the outer
        // bands.
        const double reach = row->vMax + standing.erosion;
        *across = Along(s, *row, row->uMin - 2 * reach, row->uMax + 2 * reach, reach, score);
    }
    const double radius = best->depth / 3.0 + standing.erosion;
    JoinPieces(s, standing.parts, *best, radius, a);
    const auto [grownMin, grownMax] = Grown(s, standing.mask, a, std::max(a.vMax, radius));
    // The core stops short of the rounded ends; the profile finds where the
    // body's colour ends.
    const double uMin = std::min(a.uMin - 2.5 * radius, grownMin - radius);
    const double uMax = std::max(a.uMax + 2.5 * radius, grownMax + radius);
    return Along(s, a, uMin, uMax, std::max(a.vMax, radius), score);
}

namespace {

// How far the colour along the picture's edges may be from its commonest
// colour and still be taken for the same background.
constexpr double kOtherBackground = 16;

} // namespace

TFoundBodies FindBodies(const TPictureView& picture) {
    const TSmallPicture s = Downscale(picture);
    const auto colors = CommonColors(s);
    const TLab common = colors.front().first;
    const auto standsOut = [&](const TBackground& bg,
                               std::optional<TBody>* across = nullptr) -> std::optional<TBody> {
        // A pale body on white paper stands out only by its bands, in pieces
        // too small to count; a closer cut then joins them to the body.
        for (const double threshold : {16.0, 8.0})
            if (std::optional<TBody> body = FindBody(s, bg, threshold, across)) return body;
        return std::nullopt;
    };
    const auto find = [&](const TBackground& bg,
                          std::optional<TBody>* across = nullptr) -> std::optional<TBody> {
        // Nothing stands out clear of the edges: a tight crop of the body
        // itself, or an empty picture; the profile decides which.
        return standsOut(bg, across).value_or(WholeFrame(picture));
    };
    TFoundBodies found;
    found.Body = standsOut({common, {}, {}}, &found.AcrossBands);
    if (!found.Body) {
        // Nothing stood out at this scale: a tight crop of the body (its
        // colours run off the edges), or a small part in a large frame,
        // which stands out as a speck too small to count. Around the
        // largest speck, a finer copy shows whether it is a part.
        const TStandingParts specks = StandingParts(s, {common, {}, {}}, 8.0);
        const TPart* speck = nullptr;
        for (const TPart& p : specks.parts)
            if (p.borders == 0 && (!speck || p.pixels.size() > speck->pixels.size())) speck = &p;
        if (speck && s.scale >= 2) {
            const double reach =
                kFineWindow * (std::max(speck->maxX - speck->minX, speck->maxY - speck->minY) + 1 +
                               2 * specks.erosion);
            const auto from = [&](double c) { return (c - reach) * s.scale; };
            const auto to = [&](double c) { return (c + 1 + reach) * s.scale; };
            const int x0 = std::max(0, static_cast<int>(from(speck->minX))),
                      y0 = std::max(0, static_cast<int>(from(speck->minY)));
            const int x1 = std::min(picture.Width(), static_cast<int>(to(speck->maxX))),
                      y1 = std::min(picture.Height(), static_cast<int>(to(speck->maxY)));
            const TSmallPicture fine =
                DownscaleWindow(picture, x0, y0, x1 - x0, y1 - y0, s.scale / kFineZoom);
            for (const double threshold : {16.0, 8.0})
                if ((found.Small = FindBody(fine, {common, {}, {}}, threshold))) break;
        }
        found.Body = WholeFrame(picture);
    }
    found.CommonInside = Distance(common, EdgeBackground(s)) > kOtherBackground;
    // A surface in patches of light and shade (brushed metal under a lamp)
    // has two commonest colours: with the shade alone taken as background,
    // the lit patches stand out and join the body. The body is also looked
    // for against both.
    const auto second = std::find_if(colors.begin(), colors.end(), [&](const auto& c) {
        return Distance(c.first, common) > kOtherBackground;
    });
    if (second != colors.end()) found.TwoTone = standsOut({common, {}, {second->first}});
    // Looked past only where glare would change what stands out.
    const TBackground glare = PastGlare(common);
    if (std::any_of(s.lab.begin(), s.lab.end(), [&](const TLab& c) {
            return Distance(c, common) > 8 && OffBackground(c, glare) <= 16;
        }))
        found.PastGlare = find(glare);
    return found;
}

} // namespace BandReader
