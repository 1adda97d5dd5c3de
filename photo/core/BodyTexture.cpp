#include "photo/core/BodyTexture.h"

#include "photo/core/Light.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace BandReader {

namespace {

// How far the colours across the body at sample `i` stray from their median:
// the median of their distances from it.
double SpreadAt(const TPictureView& picture, const TProfile& profile, const TRgb& gain, int i) {
    const std::array<TRgb, kAcross> taps = Across(picture, profile, i);
    std::array<TLab, kAcross> lab{};
    std::array<double, kAcross> l{}, a{}, b{};
    for (size_t j = 0; j < kAcross; ++j) {
        lab[j] = Corrected(taps[j], gain);
        l[j] = lab[j].L;
        a[j] = lab[j].a;
        b[j] = lab[j].b;
    }
    const auto mid = kAcross / 2;
    std::nth_element(l.begin(), l.begin() + mid, l.end());
    std::nth_element(a.begin(), a.begin() + mid, a.end());
    std::nth_element(b.begin(), b.begin() + mid, b.end());
    const TLab median{l[mid], a[mid], b[mid]};
    std::array<double, kAcross> d{};
    for (size_t j = 0; j < kAcross; ++j)
        d[j] = Distance(lab[j], median);
    std::nth_element(d.begin(), d.begin() + mid, d.end());
    return d[mid];
}

// About this many places along the body are enough to know its texture.
constexpr int kPlaces = 40;

} // namespace

double BodyTexture(const TPictureView& picture, const TProfile& profile, const TRgb& gain,
                   TSpan span, const std::vector<TSegment>& bands) {
    // Clear of the bands and of their blurred edges, where the colour turns.
    constexpr int kEdge = 2;
    const auto clear = [&](int i) {
        return std::none_of(bands.begin(), bands.end(), [&](const TSegment& s) {
            return i >= s.begin - kEdge && i < s.end + kEdge;
        });
    };
    const int stride = std::max(1, (span.last - span.first) / kPlaces);
    std::vector<double> spread, everywhere;
    for (int i = span.first; i < span.last; i += stride) {
        const double s = SpreadAt(picture, profile, gain, i);
        everywhere.push_back(s);
        if (clear(i)) spread.push_back(s);
    }
    // Bands that cover the whole body are texture themselves.
    if (spread.size() < 5) spread = std::move(everywhere);
    if (spread.empty()) return 0;
    std::nth_element(spread.begin(), spread.begin() + spread.size() / 2, spread.end());
    return spread[spread.size() / 2];
}

double BandClarity(const TProfile& profile, const std::vector<TSegment>& bands, double texture) {
    std::vector<double> peaks;
    for (const TSegment& s : bands)
        peaks.push_back(*std::max_element(profile.contrast.begin() + s.begin,
                                          profile.contrast.begin() + s.end));
    if (peaks.size() < 2) return 0;
    std::nth_element(peaks.begin(), peaks.begin() + 1, peaks.end(), std::greater<>());
    return peaks[1] / std::max(texture, 1.0);
}

} // namespace BandReader
