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

#include <QImage>
#include <QString>

#include <stdexcept>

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
    QImage Image;          // Format_RGB32
    int BitsPerPixel = 24; // as the file holds it
    bool Partial = false;  // a JPEG whose data ended early or was damaged; shown as far as it goes
};

enum class TPictureFileType { Unknown, Bmp, Jpeg };

// By the final extension of the name: ".bmp", ".jpg", ".jpeg" in any case.
TPictureFileType PictureFileTypeOf(const QString& fileName);

// Reads the file by its extension. Throws TPictureFileError naming the file.
TLoadedPicture ReadPictureFile(const QString& fileName, const TPictureLimits& limits);

// Writes a drawing to `fileName`: JPEG when the name ends in ".jpg" in any
// letter case, otherwise a 24-bit uncompressed bottom-up BMP. The data goes to
// a temporary file in the same folder that replaces the target only once
// complete, so a failed write never destroys an existing file and leaves no
// temporary behind. Throws TPictureFileError naming the file and the system's
// reason when the write fails.
void SavePictureFile(const QImage& picture, const QString& fileName);

// The encoded bytes, for callers and tests that need no file.
QByteArray EncodeBmp24(const QImage& picture);
QByteArray EncodeJpeg(const QImage& picture, int quality);
