#include "foundation/core/Picture.h"

#include <algorithm>

TPicture::TPicture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      stride_(std::ptrdiff_t(width_) * 4) {
    if (width_ == 0 || height_ == 0) {
        *this = {};
        return;
    }
    // Not set to anything: a decoder writes every pixel once.
    bits_ = new std::uint8_t[std::size_t(stride_) * std::size_t(height_)];
    owner_ = std::shared_ptr<const void>(bits_, std::default_delete<std::uint8_t[]>());
}

TPicture::TPicture(int width, int height, std::ptrdiff_t stride, std::uint8_t* bits,
                   std::shared_ptr<const void> owner)
    : owner_(std::move(owner)), bits_(bits), width_(width), height_(height), stride_(stride) {
    if (!bits_ || width_ <= 0 || height_ <= 0) *this = {};
}

void TPicture::Fill(TPixel pixel) {
    for (int y = 0; y < height_; ++y)
        std::fill_n(Row(y), width_, pixel);
}

TPicture TPicture::Rows(int first, int count) const {
    first = std::clamp(first, 0, height_);
    count = std::clamp(count, 0, height_ - first);
    return {width_, count, stride_, bits_ + first * stride_, owner_};
}

bool operator==(const TPicture& a, const TPicture& b) {
    if (a.Size() != b.Size()) return false;
    for (int y = 0; y < a.height_; ++y)
        for (int x = 0; x < a.width_; ++x)
            if ((a.Row(y)[x] ^ b.Row(y)[x]) & 0xffffffu) return false;
    return true;
}
