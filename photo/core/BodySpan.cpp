#include "photo/core/BodySpan.h"

#include "photo/core/Light.h"

#include <algorithm>
#include <cmath>

namespace BandReader {

namespace {

// A sample this near the body's colour is of the body.
constexpr double kOfBody = 9;

// A lead of the body's colour (a coated or tinted wire) matches it on the
// axis only: beside the axis, well inside the body's width, lies the
// background. Such a run is no part of the body: the span is narrowed to
// leave it out, and beyond the span it reads as background.
void LeaveOutTintedLeads(const TPictureView& picture, TProfile& profile, const TRgb& gain,
                         const TLab& body, TSpan& span) {
    const TBody& axis = profile.axis;
    std::vector<double>& contrast = profile.contrast;
    const double ux = (axis.To.x() - axis.From.x()) / profile.length,
                 uy = (axis.To.y() - axis.From.y()) / profile.length;
    // Beside the axis at this share of the half width, at most twice as far
    // off the body's colour as the axis may be.
    constexpr double kSide = 0.6, kSideNear = 18;
    const auto thin = [&](int i) {
        const double t = (i + 0.5) * profile.step;
        for (const double side : {-1.0, 1.0}) {
            TRgb sum;
            constexpr int kTaps = 3;
            for (int k = 0; k < kTaps; ++k) {
                const double v = side * axis.HalfWidth * (kSide + 0.1 * (k - 1));
                const TRgb c = ToLinear(
                    picture.At(static_cast<int>(std::floor(profile.from.x() + t * ux - v * uy)),
                               static_cast<int>(std::floor(profile.from.y() + t * uy + v * ux))));
                sum.r += c.r / kTaps;
                sum.g += c.g / kTaps;
                sum.b += c.b / kTaps;
            }
            const TLab lab = Corrected(sum, gain);
            if (Distance(lab, body) <= kSideNear) return false;
        }
        return true;
    };
    int f = span.first, l = span.last;
    while (f < l && (contrast[static_cast<size_t>(f)] > kOfBody || thin(f)))
        ++f;
    while (l > f && (contrast[static_cast<size_t>(l - 1)] > kOfBody || thin(l - 1)))
        --l;
    if (l - f < 8 || (f <= span.first && l >= span.last)) return;
    // Back over the body's own rounded end, as far as it runs on.
    while (f > span.first && contrast[static_cast<size_t>(f - 1)] <= kOfBody)
        --f;
    while (l < span.last && contrast[static_cast<size_t>(l)] <= kOfBody)
        ++l;
    // Beyond, a thin run of the body's colour reads as background.
    constexpr double kAway = 40;
    for (int i = 0; i < f; ++i)
        if (contrast[static_cast<size_t>(i)] <= kOfBody && thin(i))
            contrast[static_cast<size_t>(i)] = kAway;
    for (int i = l; i < static_cast<int>(contrast.size()); ++i)
        if (contrast[static_cast<size_t>(i)] <= kOfBody && thin(i))
            contrast[static_cast<size_t>(i)] = kAway;
    span = {f, l};
}

// Where the body ends, from its last sample `edge` of the body's colour,
// looking in direction `dir`: past a mark no wider than a band the body's
// colour may come back (often in the shade of a bulging end), and then the
// mark is a band inside the body. Glare blown out to white may hide the cap
// beyond the band instead.
int BodyEnd(const std::vector<TSample>& p, const std::vector<double>& contrast, int edge, int dir,
            int length, int extra) {
    if (extra <= 0) return edge;
    // Near the body's colour: a part of the body in other light, clearly
    // nearer the body than what lies around it is.
    std::vector<double> around(dir < 0 ? contrast.begin() : contrast.end() - extra,
                               dir < 0 ? contrast.begin() + extra : contrast.end());
    std::nth_element(around.begin(), around.begin() + extra / 2, around.end());
    const double near = std::min(18.0, 0.4 * around[static_cast<size_t>(extra / 2)]);
    constexpr double kBand = 25, kBlownOut = 106, kNearWhite = 0.8;
    // A band with the body's shaded shoulder beside it.
    const int maxBand = std::max(2, length / 4), minBody = std::max(2, length / 25);
    const int size = static_cast<int>(contrast.size());
    const auto at = [&](int i) {
        return i >= 0 && i < size ? contrast[static_cast<size_t>(i)] : 1e9;
    };
    // Near white and brighter than white paper in the body's light: glare.
    const auto blown = [&](int i) {
        if (i < 0 || i >= size) return false;
        const TSample& c = p[static_cast<size_t>(i)];
        return c.lab.L >= kBlownOut && std::min({c.rgb.r, c.rgb.g, c.rgb.b}) >= kNearWhite;
    };
    int i = edge + dir;
    for (;;) {
        while (at(i) <= near)
            i += dir;
        int mark = 0;
        double peak = 0;
        while (at(i) > near && at(i) < 1e9 && !blown(i) && mark <= maxBand) {
            peak = std::max(peak, at(i));
            i += dir;
            ++mark;
        }
        // Only a clear band: a faint mark is as likely the end's shade.
        if (at(i) >= 1e9 || mark > maxBand || peak < kBand) return edge;
        int run = 0;
        while (at(i + run * dir) <= near || blown(i + run * dir))
            ++run;
        if (run < minBody) return edge;
        // Glare beyond the band: the band ends the body, where the glare's
        // blurred rise (lighter than the body) begins.
        if (blown(i)) {
            const double bodyL = p[static_cast<size_t>(edge)].lab.L;
            int end = i - dir;
            while (end != edge && p[static_cast<size_t>(end)].lab.L > bodyL)
                end -= dir;
            return end;
        }
        // The band is inside; what lies beyond it is the end's shade, kept
        // out as the body's own end is.
        edge = i + minBody / 2 * dir;
        i += run * dir;
    }
}

} // namespace

std::optional<TSpan> BodySpan(const TPictureView& picture, TProfile& profile, const TRgb& gain,
                              const TLab& body) {
    const std::vector<double>& contrast = profile.contrast;
    // The body runs from the first to the last sample of its colour; outside
    // are the background and the leads.
    int first = profile.extra, last = static_cast<int>(profile.samples.size()) - profile.extra;
    while (first < last && contrast[static_cast<size_t>(first)] > kOfBody)
        ++first;
    while (last > first && contrast[static_cast<size_t>(last - 1)] > kOfBody)
        --last;
    if (last - first < 8) return std::nullopt;
    TSpan span{first, last};
    if (profile.axis.Measured) LeaveOutTintedLeads(picture, profile, gain, body, span);
    span.first =
        BodyEnd(profile.samples, contrast, span.first, -1, span.last - span.first, profile.extra);
    span.last = BodyEnd(profile.samples, contrast, span.last - 1, 1, span.last - span.first,
                        profile.extra) +
                1;
    return span;
}

} // namespace BandReader
