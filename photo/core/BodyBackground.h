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
// kFindSide, too few to tell from a speck of texture. Where such a speck is
// all that stands out, the finder looks closer around it: kFineWindow times
// the speck's size each way, kFineZoom times as fine.
inline constexpr double kFineWindow = 3;
inline constexpr double kFineZoom = 4;

struct TSmallPicture {
    int w = 0, h = 0;
    double scale = 1;      // picture pixels per small pixel
    double x0 = 0, y0 = 0; // where its corner lies in the picture
    std::vector<TLab> lab;
};

// At most `side` pixels a side.
TSmallPicture Downscale(const TPictureView& picture, int side = kFindSide);

// The part of the picture from (x0, y0), `w` by `h` pixels, at `scale`
// picture pixels a small pixel (at least 1).
TSmallPicture DownscaleWindow(const TPictureView& picture, int x0, int y0, int w, int h,
                              double scale);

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
