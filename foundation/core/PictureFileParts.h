#pragma once
// Inside the picture-file unit (PictureFile.cpp, BmpFile.cpp): the open file
// that the readers read and what they share. Not for other code.

#include "foundation/core/PictureFile.h"

#include <cstdint>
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
QImage AllocatePicture(int width, int height);

TLoadedPicture ReadBmp(const TOpenFile& file, const TPictureLimits& limits);
TLoadedPicture ReadJpeg(const TOpenFile& file, const TPictureLimits& limits, TPictureReadSize size);

} // namespace picturefile
