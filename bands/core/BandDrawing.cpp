#include "bands/core/BandDrawing.h"

#include <array>

namespace {

constexpr int kSwatchPitch = 25;
constexpr int kSliceWidth = 20;
constexpr int kMiddleHeight = 67, kMiddleTop = 117;
constexpr int kEndCapHeight = 78, kEndCapTop = 111;

// Left edge of each position's band, index 1..6; with 5 and 6 bands the
// multiplier moves to 245 and the tolerance band takes 296.
constexpr std::array<int, 7> kLeftUpToFourBands{0, 148, 185, 215, 296, 0, 0};
constexpr std::array<int, 7> kLeftFiveOrSixBands{0, 148, 185, 215, 245, 296, 333};

} // namespace

TBandSlice BandSlice(int bandCount, int position, TBandColor color) {
    const auto index = static_cast<size_t>(position);
    const int left = bandCount <= 4 ? kLeftUpToFourBands.at(index) : kLeftFiveOrSixBands.at(index);
    // The first and the sixth band sit on the taller end caps.
    const bool endCap = position == 1 || position == 6;
    const int height = endCap ? kEndCapHeight : kMiddleHeight;
    return {endCap ? TBandStrip::EndCap : TBandStrip::Middle,
            QRect((color - 1) * kSwatchPitch, 0, kSliceWidth, height),
            QPoint(left, endCap ? kEndCapTop : kMiddleTop)};
}
