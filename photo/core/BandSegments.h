#pragma once
// The bands along a profile as cut at one contrast threshold: runs that
// stand off the body's colour, blurred neighbours parted, the body's shaded
// caps and glints left out, each band judged by its core.

#include "photo/core/BodySpan.h"
#include "photo/core/Paints.h"

#include <vector>

namespace BandReader {

struct TSegment {
    int begin = 0, end = 0; // samples [begin, end)
    TLab lab;               // the band's colour, from its core
    TPaintOdds logP{};      // how likely each paint is for it
};

// The bands within `span` of a profile judged against the body's colour
// `body`, where the contrast rises above `threshold`, in order along it.
std::vector<TSegment> SegmentsAt(const TProfile& profile, const TLab& body, TSpan span,
                                 double threshold);

} // namespace BandReader
