#pragma once
// The picture as the body finder sees it: a small copy in CIELAB, its
// commonest colours, and the background a body must stand off.

#include "photo/core/PictureView.h"

#include <utility>
#include <vector>

namespace BandReader {

// A small copy of the picture (at most kFindSide pixels a side), averaged
// from a sparse grid of the picture's pixels so a 12 MP photo costs a few
// hundred thousand reads.
inline constexpr int kFindSide = 256;

struct TSmallPicture {
    int w = 0, h = 0;
    double scale = 1; // picture pixels per small pixel
    std::vector<TLab> lab;
};

TSmallPicture Downscale(const TPictureView& picture);

// The picture's colours by a coarse histogram in CIELAB, commonest first:
// each bin's mean colour and its share of the picture.
std::vector<std::pair<TLab, double>> CommonColors(const TSmallPicture& s);

// The background as it shows along the picture's edges: their commonest
// colour.
TLab EdgeBackground(const TSmallPicture& s);

// The background as the body finder judges it: its most common colour and,
// where glare is looked past, that colour washed out towards white. A lamp's
// spot on a panel is the panel in more light; where it lies beside the body
// it would otherwise join the body and turn its axis.
struct TBackground {
    TLab color;
    std::vector<TLab> washedOut; // none unless glare is looked past
    std::vector<TLab> others;    // more colours the background comes in
};

// `bg` with its glare looked past.
TBackground PastGlare(const TLab& bg);

// How far a colour stands off the background.
double OffBackground(const TLab& c, const TBackground& bg);

} // namespace BandReader
