#pragma once
// The colours along a body's axis, sampled across its middle, and how far
// each stands off the body's own colour once the photo's light is undone.

#include "photo/core/BodyFinder.h"

#include <QPointF>

#include <array>
#include <vector>

namespace BandReader {

struct TSample {
    TRgb rgb;
    TLab lab; // as sampled, then in the light the bands are judged in
};

// How many samples a profile takes along an axis of `length`: about one a
// pixel, at most 600.
int ProfileSamples(double length);

struct TProfile {
    TBody axis;                  // as given
    double length = 0, step = 0; // of the axis, and between samples
    // Samples before the axis's start and after its end: as many as its
    // slack has room for.
    int extra = 0;
    // Where the samples start, `extra` steps before the axis's start; sample
    // i is centred (i + 0.5) steps from here.
    QPointF from;
    QPointF unit; // along the axis
    std::vector<TSample> samples;
    // How far each sample stands off the body's colour (JudgeAgainstBody).
    std::vector<double> contrast;
};

TProfile SampleProfile(const TPictureView& picture, const TBody& axis);

// A sample is the median of this many colours across the middle of the body.
inline constexpr int kAcross = 9;

// The colours across the body that sample `i` of `profile` is the median
// of, in linear light.
std::array<TRgb, kAcross> Across(const TPictureView& picture, const TProfile& profile, int i);

// The body's colour in the photo: the colour most of the middle of the axis
// is close to, as sampled.
TRgb BodyColor(const TProfile& profile);

// Brings every sample by `gain` into the light the bands are judged in and
// measures how far it stands off the body's colour `body` in that light,
// smoothed a little against noise.
void JudgeAgainstBody(TProfile& profile, const TRgb& gain, const TLab& body);

} // namespace BandReader
