#include "foundation/core/PictureFile.h"

#include "foundation/core/PictureFileParts.h"
#include "foundation/core/jpeg_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace picturefile {

void Refuse(const QString& reason) {
    throw TPictureFileError(reason.toStdString());
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

[[noreturn]] void Changed() {
    Refuse(QStringLiteral("the file changed while it was read (it is shorter than it was)"));
}

} // namespace

qint64 TOpenFile::ReadSome(qint64 offset, void* buffer, qint64 count) const {
    count = std::max<qint64>(0, std::min(count, size - offset));
    qint64 done = 0;
    while (done < count) {
        const ssize_t got =
            pread(fd, static_cast<char*>(buffer) + done, std::size_t(count - done), offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Refuse(QStringLiteral("reading it failed: %1").arg(SystemError(errno)));
        if (got == 0) Changed();
        done += got;
    }
    return count;
}

void TOpenFile::ReadExactly(qint64 offset, void* buffer, qint64 count) const {
    if (ReadSome(offset, buffer, count) != count) Changed();
}

TByteReader::TByteReader(const TOpenFile& file, qint64 offset)
    : file_(file), offset_(offset), buffer_(64 << 10) {}

bool TByteReader::Fill() {
    at_ = 0;
    end_ = std::size_t(file_.ReadSome(offset_, buffer_.data(), qint64(buffer_.size())));
    offset_ += qint64(end_);
    return end_ > 0;
}

bool TByteReader::SkipPast(std::uint8_t value) {
    for (;;) {
        if (at_ == end_ && !Fill()) return false;
        const void* hit = std::memchr(buffer_.data() + at_, value, end_ - at_);
        if (hit) {
            at_ = std::size_t(static_cast<const std::uint8_t*>(hit) - buffer_.data()) + 1;
            return true;
        }
        at_ = end_;
    }
}

bool TByteReader::Skip(qint64 count) {
    const qint64 inBuffer = qint64(end_ - at_);
    if (count <= inBuffer) {
        at_ += std::size_t(count);
        return true;
    }
    offset_ += count - inBuffer;
    at_ = end_ = 0;
    return offset_ <= file_.size;
}

void CheckPictureSize(qint64 width, qint64 height, const TPictureLimits& limits) {
    if (width > limits.MaxSide || height > limits.MaxSide || width * height > limits.MaxPixels)
        Refuse(QStringLiteral("the picture is %1 x %2 pixels; pictures wider or taller than %3 "
                              "pixels or larger than %4 megapixels are not opened")
                   .arg(width)
                   .arg(height)
                   .arg(limits.MaxSide)
                   .arg(limits.MaxPixels / 1000000));
}

void CheckCodedSize(qint64 width, qint64 height, qint64 codedBytes, qint64 leastBytes,
                    const TPictureLimits& limits) {
    if (codedBytes < leastBytes)
        Refuse(QStringLiteral("the file is too small for its picture: %1 x %2 pixels need at "
                              "least %3 bytes of coded data, the file holds %4")
                   .arg(width)
                   .arg(height)
                   .arg(leastBytes)
                   .arg(codedBytes));
    const qint64 pixels = width * height;
    if (pixels <= limits.SmallPicturePixels || limits.MaxPixelsPerCodedByte <= 0) return;
    const qint64 photoBytes = pixels / limits.MaxPixelsPerCodedByte;
    if (codedBytes < photoBytes)
        Refuse(QStringLiteral("the file is too small for its picture: %1 x %2 pixels in %3 bytes "
                              "of coded data, where a real photo of that size holds more than %4")
                   .arg(width)
                   .arg(height)
                   .arg(codedBytes)
                   .arg(photoBytes));
}

TPicture AllocatePicture(int width, int height) {
    TPicture image;
    try {
        image = TPicture(width, height);
    } catch (const std::bad_alloc&) { // refused below, as a picture too large
    }
    if (image.IsNull())
        Refuse(QStringLiteral("there is not enough memory for its %1 x %2 pixels")
                   .arg(width)
                   .arg(height));
    return image;
}

namespace {

// ---- JPEG -----------------------------------------------------------------

// The least coded data, in bits, that a whole picture of `info` needs.
//
// Huffman codes are at least one bit long. In a sequential file every 8 x 8
// block of every component is coded once: its DC difference (one code) and
// then at least one AC code (the end-of-block code, or the codes of its
// coefficients), so at least 2 bits a block. A progressive file codes each
// block's DC in the first DC scan of its component (one code: at least
// 1 bit a block), while its AC scans can pass over up to 32767 blocks with a
// single end-of-band code, so only the DC scans are counted. Edge blocks of
// interleaved scans and the markers between scans only add to the data, so
// the bound holds for every whole file.
//
// Arithmetic coding has no such bound: the coder may drop the zero bytes at
// the end of its data (the decoder reads zeros past the end), and a flat
// 100-megapixel picture codes in a few bytes. Those files are bounded by what
// a real photo of their size holds (CheckCodedSize).
qint64 LeastCodedBits(const bw_jpeg_info& info) {
    if (info.arithmetic) return 0;
    return info.blocks * (info.progressive ? 1 : 2);
}

// The scans of a multi-scan file and the work they ask for: each scan is a
// pass over the blocks of the components it names. Read from the coded data
// of the first scan on; stops once `stopAfter` scans are seen. In coded data
// a 0xFF byte is followed by 0x00 (a stuffed byte), a restart marker or more
// 0xFF fill; anything else is a marker, and markers other than those carry
// their own length. A length below 2 skips nothing, as in libjpeg's reader,
// which then looks for the next marker right there. This count only refuses
// early what is plain from the file; the decoder counts the scans libjpeg
// reads and holds it to the same limits.
struct ScanWork {
    int scans = 1;
    qint64 blockPasses = 0; // blocks decoded over all scans
};

ScanWork CountScans(const TOpenFile& file, const bw_jpeg_info& info, int stopAfter) {
    TByteReader in(file, info.scan_data_start);
    ScanWork work;
    work.blockPasses = info.first_scan_blocks;
    std::uint8_t code = 0, high = 0, low = 0;
    while (in.SkipPast(0xFF)) {
        do
            if (!in.Next(code)) return work;
        while (code == 0xFF);
        if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
        if (code == 0xD9) return work; // end of picture
        if (!in.Next(high) || !in.Next(low)) return work;
        qint64 length = std::max<qint64>(0, (qint64(high) << 8 | low) - 2);
        if (code == 0xDA) {
            if (++work.scans > stopAfter) return work;
            std::uint8_t count = 0, id = 0, tables = 0;
            if (!in.Next(count)) return work;
            for (int c = 0; c < count && c < 4; ++c) {
                if (!in.Next(id) || !in.Next(tables)) return work;
                for (int k = 0; k < info.components; ++k)
                    if (info.component_id[k] == id) work.blockPasses += info.component_blocks[k];
            }
            length -= 1 + 2 * std::min<int>(count, 4);
        }
        if (length < 0 || !in.Skip(length)) return work;
    }
    return work;
}

// The largest reduction libjpeg decodes at that leaves the longer side at
// least as long as asked.
int Reduction(qint64 width, qint64 height, TPictureReadSize size) {
    const qint64 longer = std::max(width, height);
    for (const int reduction : {8, 4, 2})
        if (size.LeastLongerSide > 0 &&
            (longer + reduction - 1) / reduction >= size.LeastLongerSide)
            return reduction;
    return 1;
}

} // namespace

TStartedJpeg StartJpeg(const TOpenFile& file, const TPictureLimits& limits, TPictureReadSize size) {
    TStartedJpeg jpeg;
    bw_jpeg_info& info = jpeg.info;
    char error[512] = {};
    jpeg.decoder.reset(bw_jpeg_open(file.fd, file.size, &info, error, sizeof error));
    if (!jpeg.decoder) Refuse(QString::fromUtf8(error));
    CheckPictureSize(info.width, info.height, limits);

    // Refused before anything is allocated: a file too small to hold the
    // picture it claims, and one whose scans ask for more passes over the
    // picture than allowed.
    const qint64 codedBytes = file.size - info.scan_data_start;
    if (codedBytes <= 0) Refuse(QStringLiteral("the file ends before its pixel data"));
    CheckCodedSize(info.width, info.height, codedBytes, (LeastCodedBits(info) + 7) / 8, limits);
    if (info.multi_scan) {
        const ScanWork work = CountScans(file, info, limits.MaxScans);
        if (work.scans > limits.MaxScans)
            Refuse(QStringLiteral("the file holds more than %1 scans, more than any real "
                                  "picture needs")
                       .arg(limits.MaxScans));
        if (work.blockPasses > limits.MaxScanPasses * info.blocks)
            Refuse(QStringLiteral("its scans would pass over the picture %1 times, more than "
                                  "the %2 any real picture needs")
                       .arg(double(work.blockPasses) / double(info.blocks), 0, 'f', 1)
                       .arg(limits.MaxScanPasses));
    }

    // A file of several scans is read whole before the picture is allocated,
    // so one that libjpeg stops for its scans costs no picture.
    const bw_jpeg_limits jpegLimits{limits.MaxScans, int(limits.MaxScanPasses),
                                    limits.MaxJpegWorkMemory};
    jpeg.reduction = Reduction(info.width, info.height, size);
    bw_jpeg_reduce(jpeg.decoder.get(), jpeg.reduction);
    if (bw_jpeg_start(jpeg.decoder.get(), &jpegLimits, error, sizeof error) != 0)
        Refuse(QString::fromUtf8(error));
    return jpeg;
}

TLoadedPicture ReadJpeg(const TOpenFile& file, const TPictureLimits& limits,
                        TPictureReadSize size) {
    const TStartedJpeg jpeg = StartJpeg(file, limits, size);
    int width = 0, height = 0;
    bw_jpeg_output_size(jpeg.decoder.get(), &width, &height);
    // Decoded straight into the picture the page shows: no second copy.
    TLoadedPicture result{AllocatePicture(width, height), jpeg.info.bits_per_pixel, false,
                          QSize(jpeg.info.width, jpeg.info.height), jpeg.reduction};
    char error[512] = {};
    const int status =
        bw_jpeg_read(jpeg.decoder.get(), result.Image.Bits(), std::size_t(result.Image.Stride()),
                     height, error, sizeof error);
    if (status < 0) Refuse(QString::fromUtf8(error));
    result.Partial = status > 0;
    return result;
}

} // namespace picturefile

using picturefile::Refuse;

TPictureFileType PictureFileTypeOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("bmp")) return TPictureFileType::Bmp;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return TPictureFileType::Jpeg;
    return TPictureFileType::Unknown;
}

namespace {

// An open file, closed when it goes.
struct FileHandle {
    int fd = -1;
    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd >= 0) close(fd);
    }
};

// Opens a picture file for reading into `handle`.
picturefile::TOpenFile OpenPictureFile(const QString& fileName, const TPictureLimits& limits,
                                       FileHandle& handle) {
    // Opened first and then checked, so the check is of what is read: a
    // name that meanwhile points at a pipe or a device cannot make us wait
    // on it (O_NONBLOCK) or read from it (fstat).
    handle.fd =
        open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle.fd < 0)
        Refuse(errno == ENOENT ? QStringLiteral("the file does not exist")
                               : picturefile::SystemError(errno));
    struct stat st {};
    if (fstat(handle.fd, &st) != 0) Refuse(picturefile::SystemError(errno));
    if (!S_ISREG(st.st_mode)) Refuse(QStringLiteral("it is not a file"));
    if (st.st_size == 0) Refuse(QStringLiteral("the file is empty"));
    if (st.st_size > limits.MaxFileBytes)
        Refuse(QStringLiteral("the file is %1 MB; picture files larger than %2 MB are not "
                              "opened")
                   .arg(st.st_size >> 20)
                   .arg(limits.MaxFileBytes >> 20));
    return {handle.fd, st.st_size};
}

// Runs `read`, with the file's name before the reason it fails for.
template <class Read> auto NamingTheFile(const QString& fileName, Read read) {
    try {
        return read();
    } catch (const std::exception& e) {
        throw TPictureFileError(
            QStringLiteral("Cannot read the picture \"%1\": %2")
                .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(e.what()))
                .toStdString());
    }
}

} // namespace

TLoadedPicture ReadPictureFile(const QString& fileName, const TPictureLimits& limits,
                               TPictureReadSize size) {
    return NamingTheFile(fileName, [&] {
        const TPictureFileType type = PictureFileTypeOf(fileName);
        if (type == TPictureFileType::Unknown)
            Refuse(QStringLiteral("only .jpg, .jpeg and .bmp files are read"));
        FileHandle handle;
        const picturefile::TOpenFile file = OpenPictureFile(fileName, limits, handle);
        TLoadedPicture picture = type == TPictureFileType::Bmp
                                     ? picturefile::ReadBmp(file, limits)
                                     : picturefile::ReadJpeg(file, limits, size);
        if (picture.FileSize.isEmpty()) picture.FileSize = picture.Image.Size();
        return picture;
    });
}

struct TJpegRowReader::TState {
    QString fileName;
    FileHandle handle;
    picturefile::TOpenFile file;
    picturefile::TStartedJpeg jpeg;
};

TJpegRowReader::TJpegRowReader(const QString& fileName, const TPictureLimits& limits)
    : state_(std::make_unique<TState>()) {
    state_->fileName = fileName;
    NamingTheFile(fileName, [&] {
        if (PictureFileTypeOf(fileName) != TPictureFileType::Jpeg)
            Refuse(QStringLiteral("only .jpg and .jpeg files are read a strip at a time"));
        state_->file = OpenPictureFile(fileName, limits, state_->handle);
        state_->jpeg = picturefile::StartJpeg(state_->file, limits, {});
    });
}

TJpegRowReader::~TJpegRowReader() = default;

QSize TJpegRowReader::Size() const {
    return {state_->jpeg.info.width, state_->jpeg.info.height};
}

void TJpegRowReader::Read(TPicture& strip) {
    NamingTheFile(state_->fileName, [&] {
        char error[512] = {};
        if (bw_jpeg_read(state_->jpeg.decoder.get(), strip.Bits(), std::size_t(strip.Stride()),
                         strip.Height(), error, sizeof error) < 0)
            Refuse(QString::fromUtf8(error));
    });
}
