#include "photo/core/BandSegments.h"

#include <algorithm>
#include <cmath>

namespace BandReader {

namespace {

// The runs of samples in [first, last) above `threshold`, runs less than
// `minGap` apart joined.
std::vector<TSegment> Runs(const std::vector<double>& contrast, int first, int last,
                           double threshold, int minGap) {
    std::vector<TSegment> runs;
    int i = first;
    while (i < last) {
        if (contrast[static_cast<size_t>(i)] <= threshold) {
            ++i;
            continue;
        }
        int j = i;
        while (j < last && contrast[static_cast<size_t>(j)] > threshold)
            ++j;
        if (!runs.empty() && i - runs.back().end < minGap)
            runs.back().end = j;
        else
            runs.push_back({i, j, {}, {}});
        i = j;
    }
    return runs;
}

// How far `x` lies off the way from `y` to the body's colour `body` (where
// `y` would go as it blurs into the body), by Distance.
double OffFade(const TLab& x, const TLab& y, const TLab& body) {
    const double wL = 0.8;
    const double dL = wL * (body.L - y.L), da = body.a - y.a, db = body.b - y.b;
    const double xL = wL * (x.L - y.L), xa = x.a - y.a, xb = x.b - y.b;
    const double len2 = dL * dL + da * da + db * db;
    const double t = len2 > 0 ? std::clamp((xL * dL + xa * da + xb * db) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(xL - t * dL, xa - t * da, xb - t * db);
}
// Colours this near the way a band blurs into the body are that band's edge.
constexpr double kFadeOff = 10;

// Whether the contrast over samples [lo, hi) comes up to `level` anywhere.
bool Reaches(const std::vector<double>& contrast, int lo, int hi, double level) {
    return lo < hi && *std::max_element(contrast.begin() + lo, contrast.begin() + hi) >= level;
}

// Neighbouring bands that blur into one run: cut where the contrast dips
// between two peaks or where the colour turns into another. Only runs well
// wider than a band are cut, into pieces of a band's width at least.
std::vector<TSegment> Parted(const std::vector<TSample>& p, const std::vector<double>& contrast,
                             const TLab& body, std::vector<TSegment> runs, int minWidth) {
    std::vector<int> widths;
    for (const TSegment& s : runs)
        if (s.end - s.begin >= minWidth) widths.push_back(s.end - s.begin);
    std::sort(widths.begin(), widths.end());
    const int bandWidth = widths.empty() ? minWidth : widths[widths.size() / 2];
    const int piece = std::max(minWidth, bandWidth * 2 / 3);
    std::vector<TSegment> cut;
    const int k = std::max(1, minWidth / 2);
    for (size_t r = 0; r < runs.size();) {
        const TSegment s = runs[r];
        int best = -1;
        double bestScore = 0;
        const bool wide = s.end - s.begin >= 3 * bandWidth / 2 && s.end - s.begin >= 2 * piece;
        for (int m = s.begin + piece; wide && m <= s.end - piece; ++m) {
            const double left = *std::max_element(contrast.begin() + s.begin, contrast.begin() + m);
            const double right = *std::max_element(contrast.begin() + m, contrast.begin() + s.end);
            const double dip = 1 - contrast[static_cast<size_t>(m)] / std::min(left, right);
            const TLab& before = p[static_cast<size_t>(std::max(s.begin, m - k - 1))].lab;
            const TLab& after = p[static_cast<size_t>(std::min(s.end - 1, m + k))].lab;
            // A band fading into the body beside it, faint and with no rise
            // of its own beyond, is the band's blurred edge, not another
            // band; the body itself there is a gap between bands.
            const bool afterFades = Distance(after, body) < Distance(before, body);
            const TLab& faded = afterFades ? after : before;
            const double faint = Distance(faded, body);
            const size_t mi = static_cast<size_t>(m);
            const bool fades =
                faint >= kFadeOff / 2 && faint < 2 * kFadeOff &&
                OffFade(faded, afterFades ? before : after, body) < kFadeOff &&
                !(afterFades ? Reaches(contrast, std::min(m + k, s.end), s.end, contrast[mi])
                             : Reaches(contrast, s.begin, std::max(s.begin, m - k), contrast[mi]));
            const double turn = fades ? 0 : Distance(before, after) / 60.0;
            const double score = std::max(dip * 1.2, turn);
            if (score > 0.8 && score > bestScore) {
                bestScore = score;
                best = m;
            }
        }
        if (best < 0) {
            cut.push_back(s);
            ++r;
            continue;
        }
        // Cut, and look at both halves again.
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(r) + 1,
                    TSegment{best, s.end, {}, {}});
        runs[r].end = best;
    }
    return cut;
}

// The bands among the cut runs: wide enough, and not the body itself at an
// end or in more light. Each keeps the colour of its middle.
std::vector<TSegment> Bands(const std::vector<TSample>& p, const std::vector<double>& contrast,
                            const TLab& body, std::vector<TSegment> cut, int first, int last,
                            int minWidth) {
    const int len = last - first;
    std::vector<TSegment> out;
    // A faint mark right at an end of the body is the shaded cap or the lead
    // showing through; a band there stands out clearly.
    const int endMargin = std::max(2, static_cast<int>(std::lround(0.05 * len)));
    for (TSegment& s : cut) {
        if (s.end - s.begin < minWidth) continue;
        if ((s.begin - first < endMargin || last - s.end < endMargin) &&
            *std::max_element(contrast.begin() + s.begin, contrast.begin() + s.end) < 14)
            continue;
        // The middle of the band: its edges blend into the body.
        const int w = s.end - s.begin;
        const int a = s.begin + w / 4, b = std::max(a + 1, s.end - w / 4);
        TLab sum;
        for (int k = a; k < b; ++k) {
            sum.L += p[static_cast<size_t>(k)].lab.L;
            sum.a += p[static_cast<size_t>(k)].lab.a;
            sum.b += p[static_cast<size_t>(k)].lab.b;
        }
        const double m = b - a;
        s.lab = {sum.L / m, sum.a / m, sum.b / m};
        // How far the band runs along the body's own hue (1: as vivid as
        // the body) and how far off it.
        const double chroma2 = body.a * body.a + body.b * body.b;
        const double along = (s.lab.a * body.a + s.lab.b * body.b) / std::max(chroma2, 1.0);
        const double off =
            std::abs(s.lab.a * body.b - s.lab.b * body.a) / std::sqrt(std::max(chroma2, 1.0));
        // At an end, the body's own hue, darker and no more vivid, is the
        // cap turning away from the light, not a band (a gold band there is
        // more vivid than the body, a black or grey one far less).
        if ((s.begin - first < endMargin || last - s.end < endMargin) && along >= 0.5 &&
            along <= 1.1 && off < 6)
            continue;
        // The body's own hue, lighter and about as vivid, is the body
        // catching more light (a glint off a rounded cap), not paint.
        if (s.lab.L > body.L + 4 && along >= 0.85 && along <= 1.25 && off < 4) continue;
        out.push_back(s);
    }
    return out;
}

// A band's colour from its core: the samples that stand out from the body
// at least 0.6 times as far as its strongest. A cut wider than the band
// takes in the body's shaded shoulder, and glare or a blurred edge lies
// nearer the body's colour; both would pull the band towards duller paints.
void JudgeCore(const std::vector<TSample>& p, const std::vector<double>& contrast, TSegment& s) {
    const int w = s.end - s.begin;
    const int a = s.begin + w / 4, b = std::max(a + 1, s.end - w / 4);
    const double peak = *std::max_element(contrast.begin() + a, contrast.begin() + b);
    constexpr double kCore = 0.6;
    TLab sum;
    int m = 0;
    for (int k = a; k < b; ++k)
        if (contrast[static_cast<size_t>(k)] >= kCore * peak) {
            sum.L += p[static_cast<size_t>(k)].lab.L;
            sum.a += p[static_cast<size_t>(k)].lab.a;
            sum.b += p[static_cast<size_t>(k)].lab.b;
            ++m;
        }
    s.lab = {sum.L / m, sum.a / m, sum.b / m};
    s.logP = PaintOdds(s.lab);
}

} // namespace

std::vector<TSegment> SegmentsAt(const TProfile& profile, const TLab& body, TSpan span,
                                 double threshold) {
    const std::vector<TSample>& p = profile.samples;
    const std::vector<double>& contrast = profile.contrast;
    const int len = span.last - span.first;
    // A band is at least this wide, and a gap between two this wide.
    const int minWidth = std::max(1, static_cast<int>(std::lround(0.025 * len)));
    const int minGap = std::max(1, static_cast<int>(std::lround(0.012 * len)));
    std::vector<TSegment> segs =
        Bands(p, contrast, body,
              Parted(p, contrast, body, Runs(contrast, span.first, span.last, threshold, minGap),
                     minWidth),
              span.first, span.last, minWidth);
    for (TSegment& s : segs)
        JudgeCore(p, contrast, s);
    return segs;
}

} // namespace BandReader
