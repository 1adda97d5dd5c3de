#pragma once
// The light a photo was taken in, judged from the body's colour: the two
// colours bodies come in as the reference, how well a real light explains
// the body as seen, and the gains that bring the photo back to white light.

#include "photo/core/ColorScience.h"

namespace BandReader {

// The two body colours parts come in: beige (carbon film) and light blue
// (metal film).
inline constexpr TSrgb8 kBeigeBody = TSrgb8{210, 180, 140};
inline constexpr TSrgb8 kBlueBody = TSrgb8{95, 150, 200};

// The light that would make a body of colour `reference` look `seen`, in
// log ratios of red and blue to green: how far `along` the warm-to-cool
// line and how far `off` it (greener or more magenta), with the green gain.
struct TLight {
    double along, off, green;
};
TLight LightBetween(const TRgb& seen, const TRgb& reference);

// How unlike a real light is the one that would make a body of colour
// `reference` look `seen` (lower fits better): a light off the warm-to-cool
// line (green or magenta) is unlikely, and a strong one less likely than a
// weak one. A blue body under warm light looks grey; taken for beige it
// would need a purple light.
double LightFits(const TRgb& seen, const TRgb& reference);

// The gains that bring a body seen as `seen` to `reference`, as far as a
// light can explain the difference: warmer or cooler and brighter or dimmer
// as it likes, but only a little greener or more magenta. What is left is
// the body's own shade (a greener blue than the reference), which the bands
// do not share: corrected in full, a body with little red in it would blow
// up the red of every band, and brown would read red.
TRgb LightGain(const TRgb& seen, const TRgb& reference);

// A colour seen in the photo, in the light the bands are judged in: scaled
// by `gain` in linear light, glare clipped a little above white.
TLab Corrected(const TRgb& c, const TRgb& gain);

} // namespace BandReader
