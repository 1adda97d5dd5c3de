#pragma once
// What stands out of the background on the small picture, in thick pieces:
// the parts among which the body finder looks for the body.

#include "photo/core/BodyBackground.h"

#include <cstdint>
#include <vector>

namespace BandReader {

struct TPart {
    std::vector<int> pixels;    // its core, as indices into the small picture
    int borders = 0;            // how many of the picture's edges its core touches
    int minX, maxX, minY, maxY; // its core's box
    // How deep inside it its core lies, at its deepest, in thirds of a pixel.
    int depth = 0;
};

struct TStandingParts {
    std::vector<std::uint8_t> mask; // what stands off the background, before erosion
    int erosion = 1;                // how far it was eroded, in small pixels
    std::vector<TPart> parts;
};

// The parts of the small picture that stand `threshold` off the background,
// each reduced to its core.
TStandingParts StandingParts(const TSmallPicture& s, const TBackground& bg, double threshold);

} // namespace BandReader
