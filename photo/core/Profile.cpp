/*
 * Turns a strip of the picture along a body's axis into a row of colours and then into a curve of
 * contrast against the body. SampleProfile fixes the step and the slack at both ends and fills the
 * samples with colours averaged in linear light. BodyColor then finds the shade that the most
 * samples share. It compares the Lab values as sampled, so it has to run before JudgeAgainstBody,
 * which overwrites them with corrected ones. Across takes the taps of a single sample again from
 * the geometry kept in the profile.
 */
#include "photo/core/Profile.h"

#include "photo/core/Light.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace BandReader {

// The fraction is dropped and the count held to 2 to 600: a length of 90.7 gives 90 samples, one
// of 1500 gives 600 that lie 2.5 pixels apart.
int ProfileSamples(double length) {
    return std::clamp(static_cast<int>(length), 2, 600);
}

namespace {

// The colours across the middle of `body` at `t` along its axis (of
// `length` and direction `ux`, `uy`), each averaged over `along` pixels of a
// `step` along it.
std::array<TRgb, kAcross> AcrossAt(const TPictureView& picture, const TBody& body, double ux,
                                   double uy, double t, double step, int along) {
    // Across the middle of the body only: its edges are shaded and glare
    // tends to run along one side.
    const double across = std::max(1.0, 0.4 * body.HalfWidth);
    std::array<TRgb, kAcross> out{};
    for (int j = 0; j < kAcross; ++j) {
        // Runs evenly from -across to +across, with the middle tap on the axis: a half width of 20
        // puts the nine taps at -8, -6 and so on to 8.
        const double v = across * (2.0 * j / (kAcross - 1) - 1);
        TRgb sum;
        for (int a = 0; a < along; ++a) {
            // Spreads the taps evenly about t within one step: two of them lie a quarter step
            // before and after it.
            const double tt = t + step * ((a + 0.5) / along - 0.5);
            const double x = body.From.x() + tt * ux - v * uy;
            const double y = body.From.y() + tt * uy + v * ux;
            const TRgb c = ToLinear(
                picture.At(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))));
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
        }
        out[static_cast<size_t>(j)] = {sum.r / along, sum.g / along, sum.b / along};
    }
    return out;
}

// A step of 2.5 pixels averages 2 taps and one of 4 or more stops at 3, which bounds the cost on
// long bodies.
int AlongOf(double step) {
    return std::clamp(static_cast<int>(step), 1, 3);
}

// The colours along `body`'s axis, with `extra` more samples at the same step
// past each end.
std::vector<TSample> Sampled(const TPictureView& picture, const TBody& body, int extra) {
    const QPointF axis = body.To - body.From;
    const double length = std::hypot(axis.x(), axis.y());
    const int n = ProfileSamples(length);
    const double ux = axis.x() / length, uy = axis.y() / length;
    const double step = length / n;
    const int along = AlongOf(step);
    std::vector<TSample> out(static_cast<size_t>(n + 2 * extra));
    std::array<double, kAcross> rs{}, gs{}, bs{};
    for (int i = 0; i < n + 2 * extra; ++i) {
        // Sample `extra` is centred half a step past the axis's start, and lower indices fall
        // before it. Across repeats this formula and must change with it.
        const double t = (i - extra + 0.5) * step;
        const std::array<TRgb, kAcross> taps = AcrossAt(picture, body, ux, uy, t, step, along);
        for (size_t j = 0; j < kAcross; ++j) {
            rs[j] = taps[j].r;
            gs[j] = taps[j].g;
            bs[j] = taps[j].b;
        }
        // The median across, channel by channel, passes over a glare streak.
        const auto mid = kAcross / 2;
        // With nine taps, up to four glaring ones cannot become the middle value. The channels are
        // ordered apart, so the result may mix different taps.
        std::nth_element(rs.begin(), rs.begin() + mid, rs.end());
        std::nth_element(gs.begin(), gs.begin() + mid, gs.end());
        std::nth_element(bs.begin(), bs.begin() + mid, bs.end());
        out[static_cast<size_t>(i)].rgb = {rs[mid], gs[mid], bs[mid]};
    }
    for (TSample& s : out)
        s.lab = ToLab(s.rgb);
    return out;
}

} // namespace

std::array<TRgb, kAcross> Across(const TPictureView& picture, const TProfile& profile, int i) {
    const TBody& body = profile.axis;
    return AcrossAt(picture, body, profile.unit.x(), profile.unit.y(),
                    (i - profile.extra + 0.5) * profile.step, profile.step, AlongOf(profile.step));
}

TProfile SampleProfile(const TPictureView& picture, const TBody& axis) {
    TProfile p;
    p.axis = axis;
    p.length = std::hypot(axis.To.x() - axis.From.x(), axis.To.y() - axis.From.y());
    p.step = p.length / ProfileSamples(p.length);
    // Rounded down to stay within the slack: a slack of 9 at a step of 2.5 gives 3 samples.
    p.extra = static_cast<int>(axis.Slack / p.step);
    p.samples = Sampled(picture, axis, p.extra);
    p.unit = (axis.To - axis.From) / p.length;
    p.from = axis.From - (axis.To - axis.From) / p.length * (p.extra * p.step);
    return p;
}

TRgb BodyColor(const TProfile& profile) {
    // Along the axis only, not past its ends.
    const std::span<const TSample> p(profile.samples.begin() + profile.extra,
                                     profile.samples.end() - profile.extra);
    const size_t n = p.size();
    // Leaves out a tenth at each end. Of 600 samples, 60 to 539 remain, and a stride of 3 compares
    // 160 of them with each other rather than all 480.
    const size_t lo = n / 10, hi = n - n / 10;
    size_t bestIndex = n / 2;
    int bestCount = -1;
    const size_t stride = std::max<size_t>(1, (hi - lo) / 150);
    for (size_t i = lo; i < hi; i += stride) {
        int c = 0;
        for (size_t j = lo; j < hi; j += stride)
            if (Distance(p[i].lab, p[j].lab) < 7) ++c;
        if (c > bestCount) {
            bestCount = c;
            bestIndex = i;
        }
    }
    TRgb sum;
    int m = 0;
    // The average takes in every sample near the winner, including those the stride skipped.
    for (size_t j = lo; j < hi; ++j)
        if (Distance(p[bestIndex].lab, p[j].lab) < 7) {
            sum.r += p[j].rgb.r;
            sum.g += p[j].rgb.g;
            sum.b += p[j].rgb.b;
            ++m;
        }
    if (m == 0) return p[bestIndex].rgb;
    return {sum.r / m, sum.g / m, sum.b / m};
}

void JudgeAgainstBody(TProfile& profile, const TRgb& gain, const TLab& body) {
    std::vector<double> contrast(profile.samples.size());
    for (size_t i = 0; i < profile.samples.size(); ++i) {
        TSample& s = profile.samples[i];
        // Starts again from the sampled rgb, so judging a profile a second time does not apply the
        // gain twice.
        s.lab = Corrected(s.rgb, gain);
        contrast[i] = Distance(s.lab, body);
    }
    // A light smoothing against noise.
    std::vector<double> smooth(contrast.size());
    for (size_t i = 0; i < contrast.size(); ++i) {
        const double a = contrast[i > 0 ? i - 1 : i],
                     c = contrast[i + 1 < contrast.size() ? i + 1 : i];
        // An end sample stands in for its missing neighbour. The weights add up to 1, so a lone 8
        // among zeros becomes 2, 4, 2.
        smooth[i] = 0.25 * a + 0.5 * contrast[i] + 0.25 * c;
    }
    profile.contrast = std::move(smooth);
}

} // namespace BandReader
