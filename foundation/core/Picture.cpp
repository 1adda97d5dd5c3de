#include "foundation/core/Picture.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace {

// A large picture is written once from end to end. In huge pages that costs
// a few page faults instead of one for every 4 KB, which is a sizeable part
// of decoding a photo; the system gives huge pages only to whole, aligned
// 2 MB pieces of memory asked for with madvise, so such a picture gets its
// own mapping, aligned. Smaller ones come from the heap.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kHugePicture = std::size_t(8) << 20;

std::shared_ptr<const void> AllocatePixels(std::size_t bytes, std::uint8_t*& bits) {
    if (bytes < kHugePicture) {
        bits = new std::uint8_t[bytes];
        return std::shared_ptr<const void>(bits, std::default_delete<std::uint8_t[]>());
    }
    const std::size_t length = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    // The unaligned ends of the mapping go back at once.
    const auto from = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (from + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (start > from) munmap(mapped, start - from);
    if (const std::uintptr_t end = from + length + kHugePage; end > start + length)
        munmap(reinterpret_cast<void*>(start + length), end - (start + length));
    bits = reinterpret_cast<std::uint8_t*>(start);
    madvise(bits, length, MADV_HUGEPAGE);
    return std::shared_ptr<const void>(
        bits, [length](const void* p) { munmap(const_cast<void*>(p), length); });
}

} // namespace

TPicture::TPicture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      stride_(std::ptrdiff_t(width_) * 4) {
    if (width_ == 0 || height_ == 0) {
        *this = {};
        return;
    }
    // Not set to anything: a decoder writes every pixel once.
    owner_ = AllocatePixels(std::size_t(stride_) * std::size_t(height_), bits_);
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
