#pragma once
// Where the body begins and ends along a profile: past its ends lie the
// background and the leads, and a band may stand right at an end.

#include "photo/core/Profile.h"

#include <optional>

namespace BandReader {

// Samples [first, last) of a profile.
struct TSpan {
    int first = 0, last = 0;
};

// The body along `profile` (judged against the body's colour `body`, in the
// light `gain` brings the photo to); none where less than 8 samples are of
// its colour. A run of the body's colour that is only a lead tinted like the
// body is marked in the profile's contrast as background.
std::optional<TSpan> BodySpan(const TPictureView& picture, TProfile& profile, const TRgb& gain,
                              const TLab& body);

} // namespace BandReader
