#pragma once
// Reading the bands along one axis: the profile along it, the light undone
// by the body's colour (as a beige or as a light blue body), the body's ends,
// the cuts into bands and the ranked readings, with where the bands lie.

#include "photo/core/BandReading.h"
#include "photo/core/BodyFinder.h"

namespace BandReader {

// `score`, when given, gets the best reading's score (a log weight; lowest
// when none), to weigh readings along other axes against; `clear` whether
// its bands stand clear of the body's texture (BandsStandOut).
TBandReadResult ReadAlong(const TPictureView& picture, const TBody& axis, double* score = nullptr,
                          bool* clear = nullptr);

} // namespace BandReader
