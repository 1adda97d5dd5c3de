#pragma once
// The band reader on a picture read from a file at a reduced size: large
// photos are decoded smaller, which costs a fraction of the work and leaves
// plenty of pixels on the resistor, while what is found is reported in the
// file's own pixels.

#include "foundation/core/PictureFile.h"
#include "photo/core/BandReader.h"

// A photo is read for its bands at the largest reduction that leaves this
// many pixels on its longer side: a 12 MP photo (4000 x 3000) at half size.
inline constexpr TPictureReadSize kBandReadingSize{.LeastLongerSide = 1600};

// Reads `picture` (TLoadedPicture::Reduction of its file) along `line`, given
// in the file's pixels, or finds the body itself; the body, its width and the
// bands come back in the file's pixels.
TBandReadResult ReadBandsInFile(const TLoadedPicture& picture,
                                std::optional<QLineF> line = std::nullopt);
