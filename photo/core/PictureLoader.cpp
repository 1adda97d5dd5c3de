/*
 * Turns a JPEG or BMP, given as a path or as bytes in memory, into a TLoadedPicture. Both ways in
 * end at the same two decoders, one for each format. Refusals are thrown as std::runtime_error
 * with a bare reason, and LoadPictureFile puts the file's name in front of it.
 */
#include "photo/core/PictureLoader.h"

#include "photo/core/jpeg_decode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

struct DecoderCloser {
    void operator()(bw_jpeg_decoder* d) const { bw_jpeg_close(d); }
};
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The reason is worded to follow "Cannot read the picture ...: ", so it starts in lower case and
// has no full stop.
[[noreturn]] void Refuse(const QString& reason) {
    throw std::runtime_error(reason.toStdString());
}

QImage AllocatePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, not by throwing.
    if (image.isNull())
        Refuse(QStringLiteral("there is not enough memory for its %1 x %2 pixels")
                   .arg(width)
                   .arg(height));
    return image;
}

// The input is either `file`, with no data and size 0, or `data` with a null `file`. The stream
// stays the caller's and must remain open until this returns.
TLoadedPicture DecodeJpeg(std::FILE* file, const std::uint8_t* data, std::size_t size,
                          const TPictureLimits& limits) {
    const bw_jpeg_limits jpegLimits{limits.MaxSide, limits.MaxPixels, limits.MaxScans,
                                    limits.MaxJpegWorkMemory};
    bw_jpeg_info info{};
    char error[512] = {};
    std::unique_ptr<bw_jpeg_decoder, DecoderCloser> decoder(
        bw_jpeg_open(file, data, size, &jpegLimits, &info, error, sizeof error));
    // The refusal copies the text out of `error`, which lives only in this call.
    if (!decoder) Refuse(QString::fromUtf8(error));
    // Decoded straight into the picture the page shows: no second copy.
    TLoadedPicture result{AllocatePicture(info.width, info.height), info.bits_per_pixel, false};
    // Rows are written bytesPerLine() apart. A negative status refuses the file; a positive one
    // keeps the picture but marks it Partial.
    const int status =
        bw_jpeg_read(decoder.get(), result.Image.bits(),
                     static_cast<std::size_t>(result.Image.bytesPerLine()), error, sizeof error);
    if (status < 0) Refuse(QString::fromUtf8(error));
    result.Partial = status > 0;
    return result;
}

} // namespace

// Only the last suffix counts, in either case: "a.bmp.JPG" is a JPEG, and a name without a dot is
// Unknown. The content is not looked at.
TPictureFileType PictureFileTypeOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("bmp")) return TPictureFileType::Bmp;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return TPictureFileType::Jpeg;
    return TPictureFileType::Unknown;
}

TLoadedPicture DecodePicture(const std::uint8_t* data, std::size_t size, TPictureFileType type,
                             const TPictureLimits& limits) {
    if (size == 0) Refuse(QStringLiteral("the file is empty"));
    switch (type) {
    case TPictureFileType::Bmp:
        return DecodeBmp(data, size, limits);
    case TPictureFileType::Jpeg:
        return DecodeJpeg(nullptr, data, size, limits);
    case TPictureFileType::Unknown:
        break;
    }
    Refuse(QStringLiteral("it is neither a JPEG nor a BMP file"));
}

TLoadedPicture LoadPictureFile(const QString& fileName, const TPictureLimits& limits) {
    try {
        const TPictureFileType type = PictureFileTypeOf(fileName);
        // Judged from the name alone, before the disk is touched.
        if (type == TPictureFileType::Unknown)
            Refuse(QStringLiteral("only .jpg, .jpeg and .bmp files are read"));
        const QFileInfo info(fileName);
        if (!info.exists()) Refuse(QStringLiteral("the file does not exist"));
        if (!info.isFile()) Refuse(QStringLiteral("it is not a file"));
        if (info.size() == 0) Refuse(QStringLiteral("the file is empty"));

        if (type == TPictureFileType::Jpeg) {
            // Read in small pieces: the compressed file is never held whole.
            std::unique_ptr<std::FILE, FileCloser> stream(
                std::fopen(QFile::encodeName(fileName).constData(), "rb"));
            // errno has to be read before another call can change it.
            if (!stream) Refuse(QString::fromLocal8Bit(std::strerror(errno)));
            return DecodeJpeg(stream.get(), nullptr, 0, limits);
        }
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) Refuse(file.errorString());
        const qint64 size = file.size();
        // Taken again from the opened file, whose size may have changed since the check above.
        if (size == 0) Refuse(QStringLiteral("the file is empty"));
        // A BMP is mapped, so only the parts its header points at are read.
        const uchar* mapped = file.map(0, size);
        // The mapping lasts as long as `file`, which outlives the decoding. Where mapping fails,
        // the bytes are read instead.
        if (mapped) return DecodeBmp(mapped, static_cast<std::size_t>(size), limits);
        // No pixel data beyond what the largest accepted picture could hold is read.
        const QByteArray bytes =
            file.read(std::min<qint64>(size, limits.MaxPixels * 4 + (1 << 20)));
        // The length passed on is what was read, which can be less than `size`: with MaxPixels at
        // 1,000,000 the read stops at 4,000,000 + 1,048,576 bytes.
        return DecodeBmp(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()), limits);
    } catch (const std::exception& e) {
        // Both arguments go into one arg() call, so a "%2" within the file name is left as it is.
        throw std::runtime_error(
            QStringLiteral("Cannot read the picture \"%1\": %2")
                .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(e.what()))
                .toStdString());
    }
}
