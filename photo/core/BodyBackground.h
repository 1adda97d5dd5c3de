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

// A part only a few percent of the frame across is a few small pixels at
// kFindSide, too few to tell from a speck; where nothing stands out there,
// the finder looks again at this side, and takes parts down to
// kFinePartShare of the small picture. Such a part's leads are a pixel or
// two thick there: eroding them away takes kFineErosion pixels, where the
// coarse look's 160th of the side would erase the body too.
inline constexpr int kFineFindSide = 1024;
inline constexpr double kFinePartShare = 0.0001;
inline constexpr int kFineErosion = 2;

struct TSmallPicture {
    int w = 0, h = 0;
    double scale = 1; // picture pixels per small pixel
    std::vector<TLab> lab;
    // The smallest share of the small picture a part may take and still be
    // the body (smaller ones are specks of texture or noise).
    double minPartShare = 0.0008;
    // How far what stands out is eroded to find the thick parts; 0 for a
    // 160th of the longer side.
    int erosion = 0;
};

// At most `side` pixels a side.
TSmallPicture Downscale(const TPictureView& picture, int side = kFindSide);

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
