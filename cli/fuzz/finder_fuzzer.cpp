// libFuzzer target for the finder's command lines and stock files. The first
// line of an input is a command line, its words split at spaces: divider when
// the first word is "divider", otherwise combine in its place; "@" stands for
// the stock file. The rest of the input is that file, read through the command's own
// reading (open, checks, bounded read). A run may answer or refuse; anything
// else is a bug: a crash, a sanitizer report, an exit code other than 0, 1
// or 2, a control character in what it prints, a hang.
#include "cli/Cli.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// One in-memory file (memfd) under a name in a private folder, so the
// command opens and reads a real regular file without touching the disk.
struct StockFile {
    int fd = -1;
    std::string folder, name;

    StockFile() {
        fd = memfd_create("stock", MFD_CLOEXEC);
        char path[] = "/tmp/finder-fuzzer-XXXXXX";
        if (fd < 0 || !mkdtemp(path)) std::abort();
        folder = path;
        name = folder + "/stock.txt";
        const std::string target = "/proc/self/fd/" + std::to_string(fd);
        if (symlink(target.c_str(), name.c_str()) != 0) std::abort();
    }
    ~StockFile() {
        unlink(name.c_str());
        rmdir(folder.c_str());
    }
    void Hold(const std::uint8_t* data, std::size_t size) const {
        if (ftruncate(fd, 0) != 0) std::abort();
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
            if (n <= 0) std::abort();
            done += std::size_t(n);
        }
    }
};

// Nothing but line feeds and tabs below a space, and no DEL: no text the
// commands print may act on a terminal.
void CheckPrintable(const std::string& text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const StockFile stock;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    const std::string line = input.substr(0, end);
    const std::string file = end == std::string::npos ? std::string() : input.substr(end + 1);
    stock.Hold(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());

    QStringList words =
        QString::fromUtf8(line.data(), qsizetype(line.size())).split(' ', Qt::SkipEmptyParts);
    QStringList args{QStringLiteral("combine")};
    if (!words.isEmpty() && words.takeFirst() == QLatin1String("divider"))
        args = QStringList{QStringLiteral("divider")};
    for (const QString& word : words)
        args << (word == QLatin1String("@") ? QString::fromStdString(stock.name) : word);
    std::stringstream in, out, err;
    const int code = RunCli(args, in, out, err);
    if (code < 0 || code > 2) std::abort();
    CheckPrintable(out.str());
    CheckPrintable(err.str());
    return 0;
}
