// libFuzzer target for picture reading. Every input becomes the contents of
// a file, read through the page's own entry (LoadPictureFile: open, checks,
// bounded reads) as a .jpg, whole and reduced, and as a .bmp. A reader may
// refuse the input with TPictureFileError; anything else (a crash, a
// sanitizer report, a pixel left unwritten, a hang) is a bug.
#include "photo/core/PictureLoader.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// One in-memory file (memfd) that both names link to, so the reader opens
// and reads a real regular file without touching the disk.
struct InputFile {
    int fd = -1;
    std::string folder, jpeg, bmp;

    InputFile() {
        fd = memfd_create("picture", MFD_CLOEXEC);
        char name[] = "/tmp/picture-fuzzer-XXXXXX";
        if (fd < 0 || !mkdtemp(name)) std::abort();
        folder = name;
        jpeg = folder + "/input.jpg";
        bmp = folder + "/input.bmp";
        const std::string target = "/proc/self/fd/" + std::to_string(fd);
        if (symlink(target.c_str(), jpeg.c_str()) != 0 || symlink(target.c_str(), bmp.c_str()) != 0)
            std::abort();
    }
    ~InputFile() {
        unlink(jpeg.c_str());
        unlink(bmp.c_str());
        rmdir(folder.c_str());
    }
    void Hold(const std::uint8_t* data, std::size_t size) const {
        if (ftruncate(fd, 0) != 0) std::abort();
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
            if (n <= 0) std::abort();
            done += std::size_t(n);
        }
    }
};

// The page's limits, with smaller pictures so that each run is quick.
constexpr TPictureLimits kLimits = [] {
    TPictureLimits limits = kPhotoLimits;
    limits.MaxPixels = 4'000'000;
    limits.SmallPicturePixels = 250'000; // so that what a file must hold is checked too
    limits.MaxJpegWorkMemory = 32L << 20;
    return limits;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const InputFile input;
    input.Hold(data, size);
    // The JPEG also at its smallest reduced size, as bandwise-cli reads large photos.
    const std::pair<const std::string*, TPictureReadSize> reads[] = {
        {&input.jpeg, {}}, {&input.jpeg, {.LeastLongerSide = 1}}, {&input.bmp, {}}};
    for (const auto& [name, readSize] : reads) {
        try {
            const TLoadedPicture picture =
                LoadPictureFile(QFile::decodeName(name->c_str()), kLimits, readSize);
            // Every pixel is written opaque; fuzz.sh has new memory filled with
            // zeros, so a row the reader forgot shows up here.
            for (int y = 0; y < picture.Image.Height(); ++y) {
                const TPixel* row = picture.Image.Row(y);
                for (int x = 0; x < picture.Image.Width(); ++x)
                    if (row[x] >> 24 != 255) std::abort();
            }
        } catch (const TPictureFileError&) {
        }
    }
    return 0;
}
