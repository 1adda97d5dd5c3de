#pragma once
// Reading photo files: JPEG through libjpeg, BMP by our own reader. The
// picture comes back as 32-bit RGB together with the bits per pixel the file
// itself holds, so the page can warn about files that are not 24-bit colour.
//
// Files are untrusted: a damaged, mislabelled or cut-off file is refused with
// a message naming the file, or shown as far as it decodes; sizes are checked
// before anything large is allocated.

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

// What a file may ask of us. The defaults are the program's limits.
struct TPictureLimits {
    int MaxSide = 30000;                 // pixels, either direction
    qint64 MaxPixels = 100'000'000;      // width x height
    int MaxScans = 100;                  // a progressive JPEG's scans
    long MaxJpegWorkMemory = 768L << 20; // libjpeg's own buffers (progressive files)
};

struct TLoadedPicture {
    QImage Image;          // Format_RGB32
    int BitsPerPixel = 24; // as the file holds it
    bool Partial = false;  // the data ended early or was damaged; the rest is filled
};

enum class TPictureFileType { Unknown, Bmp, Jpeg };

// By the final extension of the name: ".bmp", ".jpg", ".jpeg" in any case.
TPictureFileType PictureFileTypeOf(const QString& fileName);

// Throws std::runtime_error naming the file when it cannot be read.
TLoadedPicture LoadPictureFile(const QString& fileName, const TPictureLimits& limits = {});

// Decodes bytes already in memory; throws std::runtime_error with the reason.
TLoadedPicture DecodePicture(const std::uint8_t* data, std::size_t size, TPictureFileType type,
                             const TPictureLimits& limits = {});

// The BMP reader on its own (photo/BmpDecoder.cpp).
TLoadedPicture DecodeBmp(const std::uint8_t* data, std::size_t size, const TPictureLimits& limits);
