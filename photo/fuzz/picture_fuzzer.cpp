// libFuzzer target for the picture readers: every input is tried as a JPEG and
// as a BMP. A reader may refuse the input with std::runtime_error; anything
// else (a crash, a sanitizer report, a pixel left unwritten, a hang) is a bug.
#include "photo/core/PictureLoader.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller limits than the program's keep each run fast; the code paths are
    // the same.
    TPictureLimits limits;
    limits.MaxSide = 4000;
    limits.MaxPixels = 2'000'000;
    limits.MaxJpegWorkMemory = 64L << 20;
    for (TPictureFileType type : {TPictureFileType::Jpeg, TPictureFileType::Bmp}) {
        try {
            const TLoadedPicture picture = DecodePicture(data, size, type, limits);
            // Every pixel is written opaque; fuzz.sh has new memory filled with
            // zeros, so a row the reader forgot shows up here.
            for (int y = 0; y < picture.Image.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(picture.Image.constScanLine(y));
                for (int x = 0; x < picture.Image.width(); ++x)
                    if (qAlpha(row[x]) != 255) std::abort();
            }
        } catch (const std::runtime_error&) {
        }
    }
    return 0;
}
