#pragma once
// The one place the band reader reads a picture's pixels, so the reader
// works on whatever holds them through this view alone.

#include "photo/core/ColorScience.h"

#include <QImage>

#include <algorithm>

namespace BandReader {

class TPictureView {
  public:
    // `picture` in Format_RGB32 or Format_ARGB32; it must outlive the view.
    explicit TPictureView(const QImage& picture)
        : Bits(picture.constBits()), Stride(picture.bytesPerLine()), W(picture.width()),
          H(picture.height()) {}

    int Width() const { return W; }
    int Height() const { return H; }

    // The pixel at (x, y); outside the picture, the nearest one on its edge.
    TSrgb8 At(int x, int y) const {
        x = std::clamp(x, 0, W - 1);
        y = std::clamp(y, 0, H - 1);
        const QRgb p = reinterpret_cast<const QRgb*>(Bits + y * Stride)[x];
        return {qRed(p), qGreen(p), qBlue(p)};
    }

  private:
    const uchar* Bits;
    qsizetype Stride;
    int W, H;
};

} // namespace BandReader
