#pragma once
// Picture files, read and written: JPEG through libjpeg, BMP by our own
// reader and writer. The one place that touches picture files; the pages add
// their own rules (limits, warnings) on top.
//
// Files read are untrusted: a damaged, mislabelled or cut-off file is refused
// with a message naming the file, every size is checked against the file and
// the limits before anything large is allocated, and the file is read with
// bounded reads of a descriptor checked to be a regular file, so a file that
// changes while it is read is at worst damaged.

#include "foundation/core/Picture.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// Every failure to read or write a picture file; the message names the file.
class TPictureFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a file may ask of the reader.
struct TPictureLimits {
    int MaxSide = 0;            // pixels, either direction
    qint64 MaxPixels = 0;       // width x height
    qint64 MaxFileBytes = 0;    // larger files are refused before they are read
    int MaxScans = 0;           // a JPEG's scans (progressive files have several)
    qint64 MaxScanPasses = 0;   // the blocks all scans decode, in passes over the picture
    long MaxJpegWorkMemory = 0; // libjpeg's whole-picture buffers, in bytes
    // What a file must hold for the picture it claims, where its coding can
    // describe a flat picture in a few bytes (JPEG, run-length BMP): any
    // picture up to SmallPicturePixels, and beyond that at most
    // MaxPixelsPerCodedByte pixels for each byte of coded data.
    qint64 SmallPicturePixels = 0;
    qint64 MaxPixelsPerCodedByte = 0;
};

struct TLoadedPicture {
    TPicture Image;
    int BitsPerPixel = 24; // as the file holds it
    bool Partial = false;  // a JPEG whose data ended early or was damaged; shown as far as it goes
    // The picture as the file holds it. Image is 1/Reduction of it, each side
    // rounded up, so a point x in Image lies at x * Reduction in the file.
    QSize FileSize;
    int Reduction = 1;
};

// A picture may be read smaller than the file holds it where that saves work:
// a JPEG decodes at 1/2, 1/4 or 1/8 of its size with much less of it. The
// largest such reduction that leaves at least LeastLongerSide pixels on the
// longer side is taken; 0 reads every picture whole, and so are BMP files.
struct TPictureReadSize {
    int LeastLongerSide = 0;
};

enum class TPictureFileType { Unknown, Bmp, Jpeg };

// By the final extension of the name: ".bmp", ".jpg", ".jpeg" in any case.
TPictureFileType PictureFileTypeOf(const QString& fileName);

// Reads the file by its extension. Throws TPictureFileError naming the file.
// The limits hold for the picture the file claims, whatever size it is read at.
TLoadedPicture ReadPictureFile(const QString& fileName, const TPictureLimits& limits,
                               TPictureReadSize size = {});

// A picture file decoded at its full size a strip of rows at a time, top to
// bottom, so that no more than a strip of its pixels is held: for writing a
// large photo again with something drawn on it. JPEG files only (a BMP is
// read whole by ReadPictureFile anyway); the checks and limits are
// ReadPictureFile's, and so are its messages.
class TJpegRowReader {
  public:
    TJpegRowReader(const QString& fileName, const TPictureLimits& limits);
    ~TJpegRowReader();
    QSize Size() const;
    // Fills `strip` (the picture's width) with the next strip.Height()
    // rows; rows past the data of a cut-off file are white.
    void Read(TPicture& strip);

  private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// A file that a save must leave alone, such as the photo a command reads or
// the file its output goes to: known by its device and inode, whatever name
// or link reaches it.
struct TKeptFile {
    quint64 Device = 0;
    quint64 Inode = 0;
    QString What; // what it is, for the refusal: "the photo being read"
};

// The file `fileName` names now, or none when there is none to look at.
std::optional<TKeptFile> KeptFileNamed(const QString& fileName, const QString& what);
// The file open on the descriptor `fd` (standard output), or none.
std::optional<TKeptFile> KeptFileOpenOn(int fd, const QString& what);

// Writes a drawing to `fileName`: JPEG when the name ends in ".jpg" or
// ".jpeg" in any letter case, otherwise a 24-bit uncompressed bottom-up BMP.
// The data goes to a temporary file in the same folder that replaces the
// target only once complete, so a failed write never destroys an existing file
// and leaves no temporary behind. A link is followed, except one in a sticky,
// world-writable folder owned by neither the folder's owner nor the user (the
// kernel's rule for shared folders such as /tmp): that save fails with
// "Permission denied". Only a regular file or a new name is written: a
// folder, a device, a pipe or a socket under the name (or at the end of its
// links) is refused, and so is any of the `kept` files. Throws
// TPictureFileError naming the file and the reason when the write fails.
void SavePictureFile(const TPicture& picture, const QString& fileName,
                     const std::vector<TKeptFile>& kept = {});

// Fills `strip` (the picture's width, strip.Height() rows) with the
// picture's rows from `firstRow` on.
using TPictureRows = std::function<void(TPicture& strip, int firstRow)>;

// Saves as SavePictureFile does a picture of `size` that `rows` gives a strip
// at a time, top to bottom: only a strip of it is ever held. The checks are
// made before `rows` is first called; what `rows` throws ends the save, and
// leaves the target as it was.
void SavePictureRows(QSize size, const TPictureRows& rows, const QString& fileName,
                     const std::vector<TKeptFile>& kept = {});

// The encoded bytes, for callers and tests that need no file.
QByteArray EncodeBmp24(const TPicture& picture);
QByteArray EncodeJpeg(const TPicture& picture, int quality);
