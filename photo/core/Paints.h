#pragma once
// The paints bands are printed in, as they look on a body brought to the
// reference body colour (see Light.h), and how likely a measured colour is
// each of them.

#include "bands/core/BandModel.h"
#include "photo/core/ColorScience.h"

#include <array>

namespace BandReader {

// How the paints look on a body whose colour has been brought to the
// reference body colour, in CIELAB: printed paint is duller than its name
// suggests, and red leans less to yellow than orange does. Gold is told from
// silver by its yellow, which a pale or brightly lit gold band keeps only
// faintly.
struct TPaint {
    TBandColor color;
    TLab lab;
};
inline constexpr std::array<TPaint, 12> kPaints{{
    {bcBlack, TLab{23, 0, 0}}, // black paint shines: it never looks deep black
    {bcBrown, TLab{35, 24, 24}},
    {bcRed, TLab{46, 55, 34}},
    {bcOrange, TLab{63, 45, 57}},
    {bcYellow, TLab{83, -5, 76}},
    {bcGreen, TLab{42, -25, 5}},
    {bcBlue, TLab{37, 9, -37}},
    {bcViolet, TLab{40, 30, -28}},
    {bcGray, TLab{54, 0, 0}},
    {bcWhite, TLab{95, 0, 0}},
    {bcGold, TLab{64, 6, 30}},
    {bcSilver, TLab{70, 1, -4}},
}};

// The paint of a band colour (bcBlack to bcSilver).
inline const TLab& PaintOf(TBandColor color) {
    return kPaints[static_cast<size_t>(color - bcBlack)].lab;
}

// How a paint looks in light `exposure` times as bright (in cube-root terms)
// as the light the body was corrected to: L*+16, a* and b* all scale with the
// cube root of the light, so a band in shade or in a dim photo keeps its
// saturation while it darkens.
inline TLab Exposed(const TLab& paint, double exposure) {
    return {exposure * (paint.L + 16) - 16, exposure * paint.a, exposure * paint.b};
}

// Log likelihoods by band colour ([0], no colour, unused and very low).
using TPaintOdds = std::array<double, 13>;

// The log likelihood of each paint for a band measured as `seen`, the paints
// seen in light `exposure`.
TPaintOdds PaintOdds(const TLab& seen, double exposure = 1);

} // namespace BandReader
