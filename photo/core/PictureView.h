#pragma once
// The one place the band reader reads a picture's pixels, so the reader
// works on whatever holds them through this view alone.

#include "foundation/core/Picture.h"
#include "photo/core/ColorScience.h"

#include <algorithm>

namespace BandReader {

class TPictureView {
  public:
    // Shares the picture's pixels, so the view may outlive the handle it got.
    explicit TPictureView(const TPicture& picture)
        : Kept(picture), Bits(picture.Bits()), Stride(picture.Stride()), W(picture.Width()),
          H(picture.Height()) {}

    int Width() const { return W; }
    int Height() const { return H; }

    // The pixel at (x, y); outside the picture, the nearest one on its edge.
    TSrgb8 At(int x, int y) const {
        x = std::clamp(x, 0, W - 1);
        y = std::clamp(y, 0, H - 1);
        const TPixel p = reinterpret_cast<const TPixel*>(Bits + y * Stride)[x];
        return {RedOf(p), GreenOf(p), BlueOf(p)};
    }

  private:
    TPicture Kept;
    const std::uint8_t* Bits;
    std::ptrdiff_t Stride;
    int W, H;
};

} // namespace BandReader
