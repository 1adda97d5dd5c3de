#pragma once
// The ways a profile may be cut into bands: at contrast thresholds from the
// faintest band's to the most vivid's, cuts that differ only in where a
// band's edges fall counted once, and each cut charged for the bands it
// misses that another cut found.

#include "photo/core/BandSegments.h"

#include <vector>

namespace BandReader {

struct TCut {
    std::vector<TSegment> bands; // in order along the profile
    // What the bands it leaves out cost a reading of it (a log weight).
    double missed = 0;
};

// The cuts of `profile` within `span`, judged against the body's colour
// `body`.
std::vector<TCut> CutIntoBands(const TProfile& profile, const TLab& body, TSpan span);

} // namespace BandReader
