#include "seriesparallel/core/StockFile.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Refuse(const char* why) {
    throw TStockFileError(why);
}

// Why a name cannot be read, from what the system said of it.
void RefuseKind(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) Refuse("is a folder, not a file");
    if (!S_ISREG(st.st_mode)) Refuse("is a pipe, a device or a socket, not a file");
}

struct TCloser {
    int fd;
    ~TCloser() { close(fd); }
};

} // namespace

TStockList ReadStockFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at first, so that no device is even opened (opening some has
    // effects of its own); then opened without waiting and looked at again,
    // so that what is read is what was checked.
    struct stat st {};
    if (stat(name.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) Refuse("no such file");
        throw TStockFileError("cannot be read (" + std::string(std::strerror(errno)) + ")");
    }
    RefuseKind(st);
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw TStockFileError("cannot be read (" + std::string(std::strerror(errno)) + ")");
    const TCloser closer{fd};
    if (fstat(fd, &st) != 0) Refuse("cannot be read");
    RefuseKind(st);
    if (st.st_size > kMaxStockBytes) Refuse("too large for a stock list (over 1 MB)");
    // The file may grow while it is read: never more than the bound and one byte.
    QByteArray bytes(kMaxStockBytes + 1, Qt::Uninitialized);
    qint64 length = 0;
    while (length < bytes.size()) {
        const ssize_t n =
            read(fd, bytes.data() + length, static_cast<size_t>(bytes.size() - length));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw TStockFileError("cannot be read (" + std::string(std::strerror(errno)) + ")");
        if (n == 0) break;
        length += n;
    }
    if (length > kMaxStockBytes) Refuse("too large for a stock list (over 1 MB)");
    bytes.truncate(length);
    return ReadStockList(QString::fromUtf8(bytes));
}
