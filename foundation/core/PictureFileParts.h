#pragma once
// Inside the picture-file unit (PictureFile.cpp, BmpFile.cpp, PictureSave.cpp):
// the open file that the readers read, the pieces of a BMP file the writer
// puts, and what they share. Not for other code.

#include "foundation/core/PictureFile.h"
#include "foundation/core/jpeg_codec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace picturefile {

// Ends reading with the reason; ReadPictureFile puts the file's name before it.
[[noreturn]] void Refuse(const QString& reason);

// An open regular file and its size when it was opened. Read with pread
// only, never past that size: a file that grows meanwhile is not followed,
// and one that shrinks is refused as damaged rather than read past its end.
struct TOpenFile {
    int fd = -1;
    qint64 size = 0;

    // Reads up to `count` bytes at `offset`, fewer where the file (as opened)
    // ends. Throws when the file has shrunk or the system fails the read.
    qint64 ReadSome(qint64 offset, void* buffer, qint64 count) const;
    // Reads exactly `count` bytes at `offset`, which the caller has checked
    // lie inside the file as opened.
    void ReadExactly(qint64 offset, void* buffer, qint64 count) const;
};

// Reads a file front to back in pieces, a byte at a time for the caller.
class TByteReader {
  public:
    TByteReader(const TOpenFile& file, qint64 offset);
    // False at the end of the file.
    bool Next(std::uint8_t& byte) {
        if (at_ == end_ && !Fill()) return false;
        byte = buffer_[at_++];
        return true;
    }
    // Moves on past the next byte of `value`; false when none is left.
    bool SkipPast(std::uint8_t value);
    // Moves on by `count` bytes; false when the file ends first.
    bool Skip(qint64 count);

  private:
    bool Fill();
    const TOpenFile& file_;
    qint64 offset_; // file offset of the byte after the buffer
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0, end_ = 0;
};

// Refuses a picture larger than the limits allow.
void CheckPictureSize(qint64 width, qint64 height, const TPictureLimits& limits);
// Refuses a picture claimed by less coded data than it needs (`leastBytes`,
// what its coding needs at the least) or than a real photo of its size holds.
void CheckCodedSize(qint64 width, qint64 height, qint64 codedBytes, qint64 leastBytes,
                    const TPictureLimits& limits);
// A picture of that size, or a refusal when memory runs out.
TPicture AllocatePicture(int width, int height);

TLoadedPicture ReadBmp(const TOpenFile& file, const TPictureLimits& limits);

// The system's message for an errno value.
QString SystemError(int error);

// Puts `count` bytes of `data` at `offset` in the file written.
using TPutAt = std::function<void(qint64 offset, const char* data, qint64 count)>;

// A 24-bit uncompressed bottom-up BMP of `size`, written in pieces: its
// length, its header, and the rows of a strip of the picture from
// `firstRow` on, each at its place from the end of the file. Its sizes are
// 32-bit fields: the caller keeps the file under 4 GB.
qint64 Bmp24FileSize(QSize size);
void PutBmp24Header(QSize size, const TPutAt& put);
void PutBmp24Rows(const TPicture& strip, int firstRow, int height, const TPutAt& put);
TLoadedPicture ReadJpeg(const TOpenFile& file, const TPictureLimits& limits, TPictureReadSize size);

struct DecoderCloser {
    void operator()(bw_jpeg_decoder* d) const { bw_jpeg_close(d); }
};

// A JPEG decoder past every check of the file against the limits and
// started, at the reduction `size` asks for; its pixels are next.
struct TStartedJpeg {
    std::unique_ptr<bw_jpeg_decoder, DecoderCloser> decoder;
    bw_jpeg_info info{};
    int reduction = 1;
};
TStartedJpeg StartJpeg(const TOpenFile& file, const TPictureLimits& limits, TPictureReadSize size);

} // namespace picturefile
