#pragma once
// The Picture Analyzer's rules for the photos it opens: how large a picture
// and a file may be. Reading itself is the picture-file unit's
// (foundation/core/PictureFile.h).

#include "foundation/core/PictureFile.h"

// The limits bound what one load may cost, whatever the file claims:
// - 30000 pixels a side and 100 megapixels: the shown picture takes at most
//   400 MB (4 bytes a pixel).
// - 512 MB of file: a 100-megapixel BMP of 32 bits a pixel is 400 MB, and a
//   JPEG of that many pixels is far smaller; larger files are refused before
//   a byte is read.
// - 100 scans of a JPEG, which together decode the picture's blocks at most
//   16 times over: each scan is a pass over its components, and libjpeg's
//   progressions take 5 to 6 passes (10 scans for colour, 18 for CMYK). Both
//   are counted before decoding.
// - 100 MB of libjpeg's whole-picture buffers, held for files of several
//   scans (progressive ones) at 2 bytes a coefficient: 3 bytes a pixel at the
//   usual 4:2:0 sampling, 6 at 4:4:4, 8 for CMYK. A file may claim a large
//   picture in little coded data (a byte for every 128 pixels, below), and
//   these buffers are what decoding it costs beyond the picture itself: the
//   cap keeps that, with the half-size picture the band reader decodes,
//   under 150 MB for any file. It admits progressive photos up to 34
//   megapixels at 4:2:0 (17 at 4:4:4); cameras write larger photos in one
//   scan, which needs no such buffers.
// - A byte of coded data for every 128 pixels beyond the first 4 megapixels
//   (JPEG of any coding, run-length BMP): arithmetic coding and run lengths
//   describe a flat picture of any size in a few bytes, and progressive
//   Huffman coding in one bit a block. Real photos hold far more: 182 JPEG
//   photos of resistors hold a byte for every 1.7 to 40 pixels, the photo
//   benchmark's 12 and 24 MP pictures one for every 3 to 5, and even a flat
//   10000 x 10000 picture coded with libjpeg's standard Huffman tables (as
//   the tests make one) one for every 64. Below 4 megapixels a picture costs
//   at most some 50 MB, so any file may claim one.
inline constexpr TPictureLimits kPhotoLimits{
    .MaxSide = 30000,
    .MaxPixels = 100'000'000,
    .MaxFileBytes = 512LL << 20,
    .MaxScans = 100,
    .MaxScanPasses = 16,
    .MaxJpegWorkMemory = 100L << 20,
    .SmallPicturePixels = 4'000'000,
    .MaxPixelsPerCodedByte = 128,
};

// Throws TPictureFileError naming the file when it cannot be read.
inline TLoadedPicture LoadPictureFile(const QString& fileName,
                                      const TPictureLimits& limits = kPhotoLimits,
                                      TPictureReadSize size = {}) {
    return ReadPictureFile(fileName, limits, size);
}
