// Photo loading benchmark, in two parts.
//
// Normal photos: for a 12 MP and a 24 MP colour JPEG, times a plain
// libjpeg-turbo decode into memory (a) against the Picture Analyzer page's
// whole "Load" path up to the bitmap that Image11 shows (b), and measures the
// heap that (b) needs on top of what the program held before, against the
// size of the picture's 24-bit pixels.
// Goals: b/a <= 1.3 and peak(b) <= 1.5 x the 24-bit pixels.
//
// Hostile files: small files that claim large pictures, files with absurd
// scan counts (some behind an empty comment), a huge sparse file. Each goes
// through the same "Load" path and must be refused or shown within 0.5 s and
// 150 MB above what the program held before the load, both of heap and of
// resident memory (the peak from /proc/self/status, reset before each load). Then files
// within every limit, measured without a goal: the legal photos that cost
// most (a progressive 24 MP photo, whose whole-picture coefficient buffer
// libjpeg holds while it reads the scans).
#include "alloc_meter.h"

#include "foundation/core/PictureFile.h"
#include "foundation/platform/Controls.h"
#include "foundation/platform/Platform.h"
#include "photo/PhotoPage.h"
#include "tests/photo/jpeg_fixture.h"
#include "tests/support/TestAccess.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A photo-like picture: smooth shading with some texture, so the file has a
// realistic size for its pixel count.
QImage MakePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB888);
    std::uint32_t seed = 1;
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const double u = double(x) / width, v = double(y) / height;
            row[3 * x] = uchar(std::clamp(int(200 * u + 40 * std::sin(20 * v)) + grain, 0, 255));
            row[3 * x + 1] =
                uchar(std::clamp(int(180 * v + 30 * std::cos(15 * u)) + grain, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(int(120 + 100 * u * v) + grain, 0, 255));
        }
    }
    return picture;
}

struct Measure {
    double ms;
    double peakBytes;         // heap above what was held before
    double residentPeakBytes; // resident memory above what was resident before
};

// The process's resident memory now (VmRSS) or at its peak (VmHWM), in bytes.
double Resident(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ')[0].toDouble() * 1024;
    return 0;
}

// Starts the resident peak again from what is resident now.
void ResetResidentPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// (a) libjpeg-turbo alone: decode to 24-bit RGB in one buffer.
Measure PlainDecode(const QString& path) {
    AllocMeter::ResetPeak();
    const std::size_t before = AllocMeter::Current();
    const auto start = Clock::now();
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) std::abort();
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr); // our own files: any error ends the benchmark
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 3;
    auto* pixels = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION count =
            std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + (cinfo.output_scanline + i) * stride;
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    const auto end = Clock::now();
    const double peak = double(AllocMeter::Peak() - before);
    volatile unsigned char sink = pixels[stride / 2];
    (void)sink;
    std::free(pixels);
    return {std::chrono::duration<double, std::milli>(end - start).count(), peak, 0};
}

// (b) The page's Load command, from the chosen file to Image11's bitmap.
Measure PageLoad(TPhotoPage& page, const QString& path, QString& dialogAnswer) {
    dialogAnswer = path;
    ResetResidentPeak();
    const double residentBefore = Resident("VmRSS:");
    AllocMeter::ResetPeak();
    const std::size_t before = AllocMeter::Current();
    const auto start = Clock::now();
    Ui(page).Button7->click();
    const auto end = Clock::now();
    const double peak = double(AllocMeter::Peak() - before);
    const double residentPeak = Resident("VmHWM:") - residentBefore;
    if (Ui(page).Image11->Picture().isNull()) std::abort();
    return {std::chrono::duration<double, std::milli>(end - start).count(), peak, residentPeak};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// ---- hostile files ------------------------------------------------------------

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void Put16(QByteArray& b, qsizetype at, quint16 v) {
    qToLittleEndian(v, b.data() + at);
}
void Put32(QByteArray& b, qsizetype at, quint32 v) {
    qToLittleEndian(v, b.data() + at);
}

// A BMP header claiming the size, bits and compression given, with
// `dataBytes` bytes of zeros (or `data`) after it.
QByteArray BmpClaiming(int width, int height, int bits, int compression, QByteArray data) {
    const int palette = bits <= 8 ? (4 << bits) : 0;
    QByteArray b(54 + palette, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, quint32(54 + palette));
    Put32(b, 14, 40);
    Put32(b, 18, quint32(width));
    Put32(b, 22, quint32(height));
    Put16(b, 26, 1);
    Put16(b, 28, quint16(bits));
    Put32(b, 30, quint32(compression));
    b += data;
    Put32(b, 2, quint32(b.size()));
    return b;
}

// A JPEG of one flat colour (or of a small gradient), from the test fixtures' encoder.
QByteArray Jpeg(int width, int height, int kind, bw_fixture_options options, bool flat) {
    const int components = kind == bw_fixture_rgb ? 3 : kind == bw_fixture_gray ? 1 : 4;
    std::vector<unsigned char> pixels(std::size_t(width) * (flat ? 1 : height) * components);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = flat ? 90 : (unsigned char)(i * 7 / 3);
    options.one_row = flat;
    unsigned long size = 0;
    unsigned char* data = bw_fixture_jpeg(pixels.data(), width, height, kind, &options, &size);
    if (!data) std::abort();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::free(data);
    return bytes;
}

// The same JPEG claiming another size in its frame header.
QByteArray Claiming(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 0; i + 9 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) & 0xF0) == 0xC0 &&
            uchar(jpeg[i + 1]) != 0xC4 && uchar(jpeg[i + 1]) != 0xC8 &&
            uchar(jpeg[i + 1]) != 0xCC) {
            qToBigEndian(quint16(height), jpeg.data() + i + 5);
            qToBigEndian(quint16(width), jpeg.data() + i + 7);
            return jpeg;
        }
    std::abort();
}

// Splits a JPEG into its header (up to the end of its frame header) and its
// scans, each with the tables before it; the final EOI is left out.
std::vector<QByteArray> Scans(const QByteArray& jpeg) {
    auto at = [&](qsizetype k) { return uchar(jpeg[k]); };
    std::vector<qsizetype> cuts; // the header's end, then each scan's end
    qsizetype i = 2;
    while (i + 3 < jpeg.size()) {
        if (at(i) != 0xFF || at(i + 1) == 0xFF) {
            ++i;
            continue;
        }
        const uchar code = at(i + 1);
        if (code == 0xD9) break;
        const qsizetype next = i + 2 + qFromBigEndian<quint16>(jpeg.constData() + i + 2);
        const bool frame = (code & 0xF0) == 0xC0 && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) cuts.push_back(next);
        i = next;
        if (code != 0xDA) continue;
        while (i + 1 < jpeg.size() && !(at(i) == 0xFF && at(i + 1) != 0x00 && at(i + 1) != 0xFF &&
                                        (at(i + 1) < 0xD0 || at(i + 1) > 0xD7)))
            ++i;
        cuts.push_back(i);
    }
    std::vector<QByteArray> parts{jpeg.left(cuts[0])};
    for (std::size_t k = 1; k < cuts.size(); ++k)
        parts.push_back(jpeg.mid(cuts[k - 1], cuts[k] - cuts[k - 1]));
    return parts;
}

// A photo-like picture in a progressive JPEG (colour, or grey from its red),
// from the test fixtures' encoder.
QByteArray ProgressivePhoto(int width, int height, int kind = bw_fixture_rgb) {
    const QImage picture = MakePicture(width, height);
    if (picture.bytesPerLine() != width * 3) std::abort(); // the encoder takes packed rows
    std::vector<unsigned char> grey;
    if (kind == bw_fixture_gray)
        for (qsizetype i = 0; i < picture.sizeInBytes(); i += 3)
            grey.push_back(picture.constBits()[i]);
    bw_fixture_options options{};
    options.progressive = 1;
    unsigned long size = 0;
    unsigned char* data = bw_fixture_jpeg(grey.empty() ? picture.constBits() : grey.data(), width,
                                          height, kind, &options, &size);
    if (!data) std::abort();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::free(data);
    return bytes;
}

struct Hostile {
    const char* what;
    QString path;
    bool goal = true; // false: a residual cost, measured but not held to the goal
};

std::vector<Hostile> MakeHostileFiles(const QTemporaryDir& dir) {
    std::vector<Hostile> files;
    bool goal = true;
    auto add = [&](const char* what, const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (!WriteBytes(path, bytes)) std::abort();
        files.push_back({what, path, goal});
    };
    // The files of the issue that set the goal.
    add("70-byte BMP claiming 10000 x 10000 x 32 bits", "claim.bmp",
        BmpClaiming(10000, 10000, 32, 0, QByteArray(16, '\0')));
    add("450 KB BMP claiming 20000 x 4000 x 24 bits", "short.bmp",
        BmpClaiming(20000, 4000, 24, 0, QByteArray(450 * 1024, '\x40')));
    bw_fixture_options plain{};
    add("small JPEG claiming 10000 x 10000", "claim.jpg",
        Claiming(Jpeg(16, 16, bw_fixture_rgb, plain, true), 10000, 10000));
    bw_fixture_options progressive{};
    progressive.progressive = 1;
    add("8 KB progressive CMYK JPEG claiming 10000 x 10000", "cmyk.jpg",
        Claiming(Jpeg(64, 64, bw_fixture_cmyk_adobe, progressive, false), 10000, 10000));
    // A flat 10000 x 10000 grey progressive file; one of its AC scans is
    // repeated (each repetition is a pass over the whole picture), after an
    // empty comment (FF FE 00 00) or not.
    bw_fixture_options flat{};
    flat.progressive = 1;
    flat.optimize = 1;
    const std::vector<QByteArray> parts = Scans(Jpeg(10000, 10000, bw_fixture_gray, flat, true));
    auto repeated = [&](int scans, bool hidden) {
        QByteArray file = parts[0] + parts[1];
        if (hidden) file += QByteArray::fromHex("FFFE0000");
        for (int s = 1; s < scans; ++s)
            file += parts[2];
        return file + QByteArray::fromHex("FFD9");
    };
    add("progressive JPEG of 5000 scans, 10000 x 10000", "scans.jpg", repeated(5000, false));
    add("the same, 100 scans behind an empty comment", "hidden-100.jpg", repeated(100, true));
    add("the same, 5000 scans behind an empty comment", "hidden-5000.jpg", repeated(5000, true));
    {
        // Photo-like, so that it holds what a photo of its size holds: only
        // the count of its scans can refuse it.
        const std::vector<QByteArray> photo = Scans(ProgressivePhoto(4000, 3000, bw_fixture_gray));
        QByteArray file = photo[0] + photo[1] + QByteArray::fromHex("FFFE0000");
        for (int s = 1; s < 100; ++s)
            file += photo[2];
        add("grey 12 MP photo, 100 scans behind an empty comment", "hidden-photo.jpg",
            file + QByteArray::fromHex("FFD9"));
    }
    add("progressive JPEG of 16 passes (the pass limit), 10000 x 10000", "passes.jpg",
        repeated(16, false));
    // Codings that describe a flat picture in a few bytes.
    bw_fixture_options arithmetic{};
    arithmetic.arithmetic = 1;
    add("arithmetic-coded flat JPEG, 10000 x 10000 (whole)", "arith.jpg",
        Jpeg(10000, 10000, bw_fixture_rgb, arithmetic, true));
    add("arithmetic-coded JPEG claiming 10000 x 10000 (cut)", "arith-claim.jpg",
        Claiming(Jpeg(16, 16, bw_fixture_rgb, arithmetic, true), 10000, 10000));
    bw_fixture_options arithmetic444 = arithmetic;
    arithmetic444.progressive = 1;
    arithmetic444.h_samp = arithmetic444.v_samp = 1;
    add("arithmetic progressive 4:4:4 flat JPEG, 9000 x 9000", "arith-444.jpg",
        Jpeg(9000, 9000, bw_fixture_rgb, arithmetic444, true));
    QByteArray rleClaim = BmpClaiming(10000, 10000, 8, 1, QByteArray::fromHex("00000001"));
    rleClaim.remove(54, 1024); // no palette: every pixel black
    Put32(rleClaim, 10, 54);
    Put32(rleClaim, 2, quint32(rleClaim.size()));
    add("58-byte RLE8 BMP claiming 10000 x 10000", "rle-claim.bmp", rleClaim);
    {
        QByteArray rle; // 20000 x 4000: 55 runs of 255 pixels a row, 448 KB
        const QByteArray row =
            QByteArray::fromHex("FF05").repeated(55) + QByteArray::fromHex("0000");
        for (int y = 0; y < 4000; ++y)
            rle += row;
        rle += QByteArray::fromHex("0001");
        add("450 KB RLE8 BMP of runs claiming 20000 x 4000", "rle-runs.bmp",
            BmpClaiming(20000, 4000, 8, 1, rle));
    }
    {
        QByteArray rle; // 10000 x 10000 of nothing but moves up, then the end mark
        for (int y = 0; y < 10000; y += 250)
            rle += QByteArray::fromHex("000200FA");
        rle += QByteArray::fromHex("0001");
        add("RLE8 BMP of moves only, 10000 x 10000", "moves.bmp",
            BmpClaiming(10000, 10000, 8, 1, rle));
    }
    {
        const QString path = dir.filePath("sparse.jpg");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("\xFF\xD8", 2) != 2 ||
            !file.resize(4LL << 30))
            std::abort();
        files.push_back({"4 GB sparse file: a JPEG SOI and zeros", path, true});
    }

    // Legal photos within every limit: they cost what a picture of their
    // size costs, and must be shown.
    goal = false;
    add("progressive 24 MP photo (6000 x 4000)", "photo-progressive.jpg",
        ProgressivePhoto(6000, 4000));
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    int messages = 0, errors = 0;
    QString lastError;
    QString dialogAnswer;
    const Platform::ScopedHooks hooks({
        .beep = [] {},
        .openWebAddress = {},
        .message =
            [&](const QString&, const QString&, Platform::MessageButtons) {
                ++messages;
                return Platform::MessageAnswer::Ok;
            },
        .errorReport =
            [&](const QString& text) {
                ++errors;
                lastError = text;
            },
        .documentsFolder = [&] { return dir.filePath("Documents"); },
        .fileDialog = [&](TFileDialog&) { return dialogAnswer; },
    });
    TImage colors(nullptr);
    TFileDialog openDialog;
    TPhotoPage page(nullptr, &colors, openDialog);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bool met = true;
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{4000, 3000}, Size{6000, 4000}}) {
        const QString path =
            dir.filePath(QStringLiteral("photo-%1x%2.jpg").arg(size.width).arg(size.height));
        {
            QFile file(path);
            const QByteArray jpeg = EncodeJpeg(MakePicture(size.width, size.height), 90);
            if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) return 1;
        }
        std::vector<double> plainMs, pageMs, plainPeak, pagePeak;
        for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine load
            const Measure a = PlainDecode(path), b = PageLoad(page, path, dialogAnswer);
            plainMs.push_back(a.ms), plainPeak.push_back(a.peakBytes);
            pageMs.push_back(b.ms), pagePeak.push_back(b.peakBytes);
        }
        const double pixels24 = double(size.width) * size.height * 3;
        const double ratio = Median(pageMs) / Median(plainMs);
        const double peak = *std::max_element(pagePeak.begin(), pagePeak.end()) / pixels24;
        const double megapixels = double(size.width) * size.height / 1e6;
        std::printf("%.0f MP colour JPEG (%d x %d, %.1f MB file), median of %d runs:\n", megapixels,
                    size.width, size.height, double(QFile(path).size()) / 1e6, runs);
        std::printf("  (a) libjpeg-turbo decode into memory  %8.1f ms   peak heap %6.1f MB = %.2f "
                    "x 24-bit pixels\n",
                    Median(plainMs), *std::max_element(plainPeak.begin(), plainPeak.end()) / 1e6,
                    *std::max_element(plainPeak.begin(), plainPeak.end()) / pixels24);
        std::printf("  (b) page load up to Image11's bitmap  %8.1f ms   peak heap %6.1f MB = %.2f "
                    "x 24-bit pixels\n",
                    Median(pageMs), *std::max_element(pagePeak.begin(), pagePeak.end()) / 1e6,
                    peak);
        std::printf(
            "  ratio b/a %.2f (goal <= 1.30), peak of b %.2f x 24-bit pixels (goal <= 1.50)%s\n",
            ratio, peak, ratio <= 1.3 && peak <= 1.5 ? "" : "  ** goal missed **");
        met = met && ratio <= 1.3 && peak <= 1.5;
    }
    {
        // A BMP is read once: it costs its picture, like a JPEG.
        const QString path = dir.filePath(QStringLiteral("photo-6000x4000.bmp"));
        if (!WriteBytes(path, EncodeBmp24(MakePicture(6000, 4000)))) return 1;
        std::vector<double> pageMs, pagePeak;
        for (int i = 0; i < runs; ++i) {
            const Measure b = PageLoad(page, path, dialogAnswer);
            pageMs.push_back(b.ms), pagePeak.push_back(b.peakBytes);
        }
        const double peak =
            *std::max_element(pagePeak.begin(), pagePeak.end()) / (6000.0 * 4000 * 3);
        std::printf("24 MP BMP (6000 x 4000, %.1f MB file), median of %d runs:\n",
                    double(QFile(path).size()) / 1e6, runs);
        std::printf("  (b) page load up to Image11's bitmap  %8.1f ms   peak heap %6.1f MB = %.2f "
                    "x 24-bit pixels (goal <= 1.50)%s\n",
                    Median(pageMs), peak * 6000 * 4000 * 3 / 1e6, peak,
                    peak <= 1.5 ? "" : "  ** goal missed **");
        met = met && peak <= 1.5;
        QFile::remove(path);
    }
    if (messages || errors)
        std::printf("unexpected: %d messages, %d error reports (last: %s)\n", messages, errors,
                    qPrintable(lastError));
    const bool normalMet = met && !messages && !errors;
    std::printf("(b) asks for huge pages for its picture (MADV_HUGEPAGE), which saves most page "
                "faults where the system grants them; (a) takes plain malloc'd memory.\n");

    std::printf("\nHostile files through the same path, median of 3 runs (goal: refused or "
                "shown within 0.5 s and 150 MB, of heap and of resident memory, above what "
                "was held before):\n");
    bool residuals = false;
    for (const Hostile& file : MakeHostileFiles(dir)) {
        if (!file.goal && !residuals) {
            residuals = true;
            std::printf("Legal photos within every limit (no goal: the cost of a picture that "
                        "size; must be shown):\n");
        }
        std::vector<double> ms, peaks, residentPeaks;
        bool refused = false;
        for (int i = 0; i < 3; ++i) {
            errors = 0;
            const Measure m = PageLoad(page, file.path, dialogAnswer);
            ms.push_back(m.ms);
            peaks.push_back(m.peakBytes);
            residentPeaks.push_back(m.residentPeakBytes);
            refused = errors > 0;
        }
        const double peak = *std::max_element(peaks.begin(), peaks.end());
        const double residentPeak = *std::max_element(residentPeaks.begin(), residentPeaks.end());
        const bool ok =
            file.goal ? Median(ms) <= 500 && std::max(peak, residentPeak) <= 150e6 : !refused;
        met = met && ok;
        std::printf("  %-62s %10.0f bytes  %7.1f ms  heap %7.1f MB  resident %7.1f MB  %s%s\n",
                    file.what, double(QFile(file.path).size()), Median(ms), peak / 1e6,
                    residentPeak / 1e6, refused ? "refused" : "shown",
                    ok ? "" : "  ** goal missed **");
        if (refused)
            std::printf("      %s\n", qPrintable(lastError.section(QLatin1String(": "), 1)));
        QFile::remove(file.path);
    }
    return met && normalMet ? 0 : 2;
}
