#pragma once
// A picture in memory, as the picture files, the band reader and the
// terminal program work on it: rows of 32-bit pixels 0xffRRGGBB (in memory
// blue, green, red, 0xff), the layout the window's own pictures use, so the
// window shows one without converting it.
//
// A picture is a handle: copies share its pixels, as do the strips of rows
// taken out of it, and the pixels live as long as any of them.

#include <QSize>

#include <cstdint>
#include <memory>

using TPixel = std::uint32_t;

constexpr TPixel PixelOf(int red, int green, int blue) {
    return 0xff000000u | TPixel(red & 0xff) << 16 | TPixel(green & 0xff) << 8 | TPixel(blue & 0xff);
}
constexpr int RedOf(TPixel p) {
    return int(p >> 16 & 0xff);
}
constexpr int GreenOf(TPixel p) {
    return int(p >> 8 & 0xff);
}
constexpr int BlueOf(TPixel p) {
    return int(p & 0xff);
}

class TPicture {
  public:
    TPicture() = default;
    // `width` x `height` pixels of its own, not yet set. Throws std::bad_alloc.
    TPicture(int width, int height);
    // Pixels held elsewhere: `owner` keeps them for as long as any copy of
    // this picture lives.
    TPicture(int width, int height, std::ptrdiff_t stride, std::uint8_t* bits,
             std::shared_ptr<const void> owner);

    bool IsNull() const { return bits_ == nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    QSize Size() const { return {width_, height_}; }
    // Bytes from one row to the next.
    std::ptrdiff_t Stride() const { return stride_; }

    const std::uint8_t* Bits() const { return bits_; }
    std::uint8_t* Bits() { return bits_; }
    const TPixel* Row(int y) const { return reinterpret_cast<const TPixel*>(bits_ + y * stride_); }
    TPixel* Row(int y) { return reinterpret_cast<TPixel*>(bits_ + y * stride_); }
    TPixel Pixel(int x, int y) const { return Row(y)[x]; }

    void Fill(TPixel pixel);
    // `count` rows from `first` on, sharing these pixels.
    TPicture Rows(int first, int count) const;

    // The same size and pixels (the unused top byte not compared).
    friend bool operator==(const TPicture& a, const TPicture& b);

  private:
    std::shared_ptr<const void> owner_;
    std::uint8_t* bits_ = nullptr;
    int width_ = 0, height_ = 0;
    std::ptrdiff_t stride_ = 0;
};
