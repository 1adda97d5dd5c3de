#pragma once
// Whether the bands cut from a profile are paint on a body or the texture of
// whatever was taken for one. A band is painted all round the body, so its
// colour holds across the body's width; noise, grain and print vary across
// it as much as along it. A reading needs bands that stand off the body by
// clearly more than the body's own colour varies across its width.

#include "photo/core/BandSegments.h"

#include <vector>

namespace BandReader {

// How far the colour across the middle of the body strays from the colour
// the profile takes there (the median across), typically over the samples
// of `span` that no band of `bands` covers; in the light `gain` brings the
// photo to.
double BodyTexture(const TPictureView& picture, const TProfile& profile, const TRgb& gain,
                   TSpan span, const std::vector<TSegment>& bands);

// How clearly `bands` stand off the body against its `texture`: how many
// times farther than the texture the second strongest band stands off the
// body's colour (the value's digits need two bands). Texture below a unit
// is the photo's quantisation, not the body's, and counts as one.
double BandClarity(const TProfile& profile, const std::vector<TSegment>& bands, double texture);

// The strongest run in a field of noise stands off its median by about as
// much as single colours there stray from it; twice as far is paint.
inline constexpr double kClearBands = 2;

} // namespace BandReader
