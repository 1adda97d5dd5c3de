// Saving pictures: the checks of where a picture may be written, and the
// writing itself, a strip of rows at a time into a temporary file that
// replaces the target once complete.
#include "foundation/core/PictureFile.h"

#include "foundation/core/PictureFileParts.h"
#include "foundation/core/jpeg_codec.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using picturefile::SystemError;

// Ends a save with the reason; SavePictureRows puts the file's name before it.
struct SaveRefusal {
    QString reason;
};
[[noreturn]] void RefuseSave(const QString& reason) {
    throw SaveRefusal{reason};
}
[[noreturn]] void RefuseSave(int error) {
    throw SaveRefusal{SystemError(error)};
}

// ---- where a picture may go -------------------------------------------------

// The rule the kernel applies to links in shared folders: a link in a sticky,
// world-writable folder (such as /tmp) is followed only when its owner is
// the folder's owner or the user. Otherwise anyone could plant a link under
// the name another user saves to, and have that user replace a file of the
// link's choosing.
bool MayFollowLink(const struct stat& link, const struct stat& folder) {
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == folder.st_uid || link.st_uid == geteuid();
}

// The path of the file that saving to `target` replaces or creates: every
// link on the way followed, under the rule above. Returns 0, or the errno of
// the system call that failed (EACCES for a link that may not be followed).
int ResolveForSaving(const QByteArray& target, QByteArray& resolved) {
    constexpr int kMaxLinks = 40; // as the kernel allows
    QList<QByteArray> pending = target.split('/');
    std::reverse(pending.begin(), pending.end()); // the next component last
    resolved.clear();
    if (!target.startsWith('/')) {
        char* here = getcwd(nullptr, 0);
        if (!here) return errno;
        resolved = here;
        std::free(here);
        if (resolved == "/") resolved.clear();
    }
    int links = 0;
    while (!pending.isEmpty()) {
        const QByteArray name = pending.takeLast();
        if (name.isEmpty() || name == ".") continue;
        if (name == "..") {
            resolved.truncate(std::max<qsizetype>(resolved.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray path = resolved + '/' + name;
        struct stat st {};
        if (lstat(path.constData(), &st) != 0) {
            // A file not there yet is created; a folder not there is an error.
            if (errno == ENOENT && pending.isEmpty()) {
                resolved = path;
                return 0;
            }
            return errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!pending.isEmpty() && !S_ISDIR(st.st_mode)) return ENOTDIR;
            resolved = path;
            continue;
        }
        struct stat folder {};
        if (stat(resolved.isEmpty() ? "/" : resolved.constData(), &folder) != 0) return errno;
        if (!MayFollowLink(st, folder)) return EACCES;
        if (++links > kMaxLinks) return ELOOP;
        QByteArray to(PATH_MAX, '\0');
        const ssize_t length = readlink(path.constData(), to.data(), std::size_t(to.size()));
        if (length < 0) return errno;
        if (length >= to.size()) return ENAMETOOLONG;
        to.truncate(length);
        if (to.startsWith('/')) resolved.clear();
        QList<QByteArray> parts = to.split('/');
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            pending.append(*part);
    }
    if (resolved.isEmpty()) resolved = "/";
    return 0;
}

// What a save finds where it writes, other than a file it may replace.
struct NotAFile {
    mode_t type;
    const char* what;
};
constexpr std::array<NotAFile, 5> kNotFiles{{{S_IFDIR, "a folder"},
                                             {S_IFCHR, "a device"},
                                             {S_IFBLK, "a device"},
                                             {S_IFIFO, "a pipe"},
                                             {S_IFSOCK, "a socket"}}};

// Refuses to replace `st` unless it is a regular file and none of `kept`.
void CheckReplaceable(const struct stat& st, const std::vector<TKeptFile>& kept) {
    for (const NotAFile& other : kNotFiles)
        if ((st.st_mode & S_IFMT) == other.type)
            RefuseSave(QStringLiteral("it is %1, not a file").arg(QLatin1String(other.what)));
    if (!S_ISREG(st.st_mode)) RefuseSave(QStringLiteral("it is not a file"));
    for (const TKeptFile& file : kept)
        if (quint64(st.st_dev) == file.Device && quint64(st.st_ino) == file.Inode)
            RefuseSave(QStringLiteral("it is %1").arg(file.What));
}

// A new temporary file beside `path`, removed unless kept.
class TemporaryFile {
  public:
    explicit TemporaryFile(const QByteArray& path) {
        const qsizetype slash = path.lastIndexOf('/');
        name_ = path.left(slash + 1) + '.' + path.mid(slash + 1).left(200) + ".XXXXXX";
        fd_ = mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) RefuseSave(errno);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) close(fd_);
        if (!kept_) unlink(name_.constData());
    }
    int fd() const { return fd_; }
    // Closes the complete file and puts it in place of `path`.
    void Replace(const QByteArray& path) {
        const int fd = std::exchange(fd_, -1);
        if (close(fd) != 0) RefuseSave(errno);
        if (rename(name_.constData(), path.constData()) != 0) RefuseSave(errno);
        kept_ = true;
    }

  private:
    QByteArray name_;
    int fd_ = -1;
    bool kept_ = false;
};

// Writes through `write` to a new temporary file beside the target, and
// renames it over the target once it is complete and on the disk. What the
// target is, is checked by its name as the system follows it (which sees
// through /dev/stdout to a pipe) and at the end of its links as resolved
// here, the file the rename replaces.
void WriteReplacing(const QByteArray& target, const std::vector<TKeptFile>& kept,
                    const std::function<void(int fd)>& write) {
    if (target.isEmpty()) RefuseSave(QStringLiteral("no file name was given"));
    struct stat there {};
    if (stat(target.constData(), &there) == 0) CheckReplaceable(there, kept);
    // A link is followed: the file it names is replaced, the link stays.
    QByteArray path;
    if (const int error = ResolveForSaving(target, path)) RefuseSave(error);
    // The new file gets the old one's permissions, or the usual ones.
    mode_t mode = 0;
    if (stat(path.constData(), &there) == 0) {
        CheckReplaceable(there, kept);
        mode = there.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    TemporaryFile temporary(path);
    if (fchmod(temporary.fd(), mode) != 0) RefuseSave(errno);
    write(temporary.fd());
    // The data must be on the disk before the old file goes: a full disk may
    // only show here.
    if (fsync(temporary.fd()) != 0) RefuseSave(errno);
    temporary.Replace(path);
}

// ---- the writing ------------------------------------------------------------

// Rows a strip holds: some megabytes, whatever the width.
int StripRows(QSize size) {
    constexpr qint64 kStripBytes = 4 << 20;
    return int(std::clamp<qint64>(kStripBytes / (qint64(size.width()) * 4), 1,
                                  std::max(1, size.height())));
}

// Hands `rows` the picture a strip at a time, and `put` each strip filled.
void ForEachStrip(QSize size, const TPictureRows& rows,
                  const std::function<void(const TPicture& strip, int firstRow)>& put) {
    if (size.isEmpty()) return;
    TPicture buffer;
    try {
        buffer = TPicture(size.width(), StripRows(size));
    } catch (const std::bad_alloc&) {
        RefuseSave(ENOMEM);
    }
    for (int first = 0; first < size.height(); first += buffer.Height()) {
        const int count = std::min(buffer.Height(), size.height() - first);
        // The last strip is the buffer's first rows.
        TPicture strip = buffer.Rows(0, count);
        rows(strip, first);
        put(strip, first);
    }
}

// Writes all of `data` to `fd`; 0 or the errno of the failure.
int WriteAll(int fd, const char* data, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, data, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        data += written;
        count -= std::size_t(written);
    }
    return 0;
}

void WriteBmp(int fd, QSize size, const TPictureRows& rows) {
    const picturefile::TPutAt put = [&](qint64 offset, const char* data, qint64 count) {
        for (qint64 done = 0; done < count;) {
            const ssize_t written =
                pwrite(fd, data + done, std::size_t(count - done), offset + done);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) RefuseSave(errno);
            done += written;
        }
    };
    picturefile::PutBmp24Header(size, put);
    ForEachStrip(size, rows, [&](const TPicture& strip, int first) {
        picturefile::PutBmp24Rows(strip, first, size.height(), put);
    });
}

struct EncoderCloser {
    void operator()(bw_jpeg_encoder* e) const { bw_jpeg_encoder_close(e); }
};

// Encodes the picture `rows` gives, each piece of the file handed to `sink`.
void EncodeJpegRows(QSize size, const TPictureRows& rows, int quality, bw_jpeg_sink sink,
                    void* context) {
    char error[512] = {};
    std::unique_ptr<bw_jpeg_encoder, EncoderCloser> encoder(bw_jpeg_encoder_open(
        size.width(), size.height(), quality, sink, context, error, sizeof error));
    if (!encoder) RefuseSave(QString::fromUtf8(error));
    ForEachStrip(size, rows, [&](const TPicture& strip, int) {
        if (bw_jpeg_encoder_write(encoder.get(), strip.Bits(), std::size_t(strip.Stride()),
                                  strip.Height(), error, sizeof error) != 0)
            RefuseSave(QString::fromUtf8(error));
    });
}

int FileSink(void* context, const unsigned char* data, std::size_t size) {
    return WriteAll(*static_cast<int*>(context), reinterpret_cast<const char*>(data), size);
}

int MemorySink(void* context, const unsigned char* data, std::size_t size) {
    static_cast<QByteArray*>(context)->append(reinterpret_cast<const char*>(data), qsizetype(size));
    return 0;
}

// The rows of a picture held whole.
TPictureRows RowsOf(const TPicture& picture) {
    return [picture](TPicture& strip, int first) {
        for (int y = 0; y < strip.Height(); ++y)
            std::memcpy(strip.Row(y), picture.Row(first + y), std::size_t(picture.Width()) * 4);
    };
}

std::optional<TKeptFile> Kept(int result, const struct stat& st, const QString& what) {
    if (result != 0) return std::nullopt;
    return TKeptFile{quint64(st.st_dev), quint64(st.st_ino), what};
}

} // namespace

std::optional<TKeptFile> KeptFileNamed(const QString& fileName, const QString& what) {
    struct stat st {};
    return Kept(stat(QFile::encodeName(fileName).constData(), &st), st, what);
}

std::optional<TKeptFile> KeptFileOpenOn(int fd, const QString& what) {
    struct stat st {};
    return Kept(fstat(fd, &st), st, what);
}

QByteArray EncodeJpeg(const TPicture& picture, int quality) {
    QByteArray data;
    try {
        EncodeJpegRows(picture.Size(), RowsOf(picture), quality, MemorySink, &data);
    } catch (const SaveRefusal& e) {
        throw TPictureFileError(("JPEG error: " + e.reason).toStdString());
    }
    return data;
}

void SavePictureRows(QSize size, const TPictureRows& rows, const QString& fileName,
                     const std::vector<TKeptFile>& kept) {
    const bool jpeg = PictureFileTypeOf(fileName) == TPictureFileType::Jpeg;
    try {
        // Its sizes are 32-bit fields.
        if (!jpeg && picturefile::Bmp24FileSize(size) > qint64(UINT32_MAX))
            RefuseSave(QStringLiteral("a %1 x %2 picture is too large for a BMP file")
                           .arg(size.width())
                           .arg(size.height()));
        WriteReplacing(QFile::encodeName(fileName), kept, [&](int fd) {
            if (jpeg)
                EncodeJpegRows(size, rows, 92, FileSink, &fd);
            else
                WriteBmp(fd, size, rows);
        });
    } catch (const std::exception& e) {
        // The picture-file unit's own refusals (a BMP too large), not the
        // rows' failures, which name their own file.
        if (!dynamic_cast<const TPictureFileError*>(&e) ||
            QByteArray(e.what()).startsWith("Cannot"))
            throw;
        throw TPictureFileError(
            QStringLiteral("Cannot save \"%1\": %2")
                .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(e.what()))
                .toStdString());
    } catch (const SaveRefusal& e) {
        throw TPictureFileError(QStringLiteral("Cannot save \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(fileName), e.reason)
                                    .toStdString());
    }
}

void SavePictureFile(const TPicture& picture, const QString& fileName,
                     const std::vector<TKeptFile>& kept) {
    SavePictureRows(picture.Size(), RowsOf(picture), fileName, kept);
}
