#pragma once
// What a reading of a cut's bands gains or loses beyond each band's paint
// odds: where the bands sit tells the direction, and bands seen in one light
// are judged against each other.

#include "photo/core/BandSegments.h"

#include <vector>

namespace BandReader {

// Evidence of the reading direction from where the bands sit on the body
// (samples [first, last)): the tolerance band stands apart behind a wider
// gap, and the first band is the nearer to its end.
double DirectionEvidence(const std::vector<TSegment>& bands, int first, int last, bool reversed);

// Bands of one photo are seen in the same light, so they are judged against
// each other too: two bands that measure clearly apart should not share a
// name, and two that measure alike should not get different ones. This
// tells red from brown where the light has moved both towards one paint.
// `exposure` as in PaintOdds.
double Consistency(const std::vector<TSegment>& bands, const std::vector<TBandColor>& colors,
                   double exposure);

// The body's own shade varies from part to part, and its light correction
// brings every body to one reference, so all bands of a photo may come out
// a little lighter or darker than the paints. The evidence a reading gains
// when its bands are allowed one common lightness shift, of which small
// ones are likelier: a band lighter than its neighbours stays grey rather
// than black when every band of the photo is dark. Metal bands (gold,
// silver) throw back the light and take no part in the shift; but where
// they lie in the same shade as the rest they may follow it, so a gold band
// as dark as its neighbours is not taken for brown.
double LightnessShift(const std::vector<TSegment>& bands, const std::vector<TBandColor>& colors,
                      double exposure);

} // namespace BandReader
