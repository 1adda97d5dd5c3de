#pragma once
// Colour as the band reader measures it: 8-bit sRGB pixels in linear light
// and in CIELAB (sRGB primaries, D65 white), and how far apart two colours
// look.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace BandReader {

struct TLab {
    double L = 0, a = 0, b = 0;
};
struct TRgb { // linear light, 0..1
    double r = 0, g = 0, b = 0;
};
struct TSrgb8 { // as stored, 0..255
    int r, g, b;
};

// One 8-bit sRGB level in linear light.
double Linear(int v);

// Linear() of every level, worked out once: the reader converts hundreds of
// thousands of pixels a picture.
const std::array<double, 256>& LinearTable();

inline TRgb ToLinear(TSrgb8 p) {
    const auto& t = LinearTable();
    return {t[static_cast<size_t>(p.r)], t[static_cast<size_t>(p.g)], t[static_cast<size_t>(p.b)]};
}

TRgb SrgbToLinear(const TSrgb8& c);
TLab ToLab(const TRgb& c);
// Back from CIELAB to linear light; what lies outside sRGB is cut at 0.
TRgb LabToLinear(const TLab& c);

inline double Distance(const TLab& x, const TLab& y) {
    // Lightness counts a little less: shading along a round body moves it most.
    const double dL = 0.8 * (x.L - y.L), da = x.a - y.a, db = x.b - y.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

// How far apart two colours are in hue alone, scaled by their chroma (the
// CIE's metric hue difference): shading moves lightness and glare washes out
// chroma, but neither turns the hue, which is what tells red from brown and
// gold from brown.
inline double HueDifference(const TLab& x, const TLab& y) {
    const double cx = std::hypot(x.a, x.b), cy = std::hypot(y.a, y.b);
    const double dC = cx - cy, da = x.a - y.a, db = x.b - y.b;
    return std::sqrt(std::max(0.0, da * da + db * db - dC * dC));
}

} // namespace BandReader
