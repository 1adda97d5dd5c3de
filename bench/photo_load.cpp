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
//
// Files at the coded-size limit: JPEGs that hold exactly the least coded
// data the reader accepts for the picture they claim, in the layouts that
// cost most to decode. The page shows a picture whole, 4 bytes a pixel,
// which a real photo of that size costs too; the goal is for what decoding
// costs above that: refused, or shown within 150 MB of heap and of resident
// memory above the shown picture.
#include "alloc_meter.h"
#include "photo_files.h"

#include "foundation/core/PictureFile.h"
#include "foundation/platform/Controls.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/PictureImage.h"
#include "photo/PhotoPage.h"
#include "tests/support/TestAccess.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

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

using AllocMeter::Median;
using AllocMeter::TMeasured;

// (a) libjpeg-turbo alone: decode to 24-bit RGB in one buffer.
TMeasured PlainDecode(const QString& path) {
    unsigned char* pixels = nullptr;
    std::size_t stride = 0;
    const TMeasured measured = AllocMeter::Measure([&] {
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
        stride = std::size_t(cinfo.output_width) * 3;
        pixels = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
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
    });
    volatile unsigned char sink = pixels[stride / 2];
    (void)sink;
    std::free(pixels);
    return measured;
}

// (b) The page's Load command, from the chosen file to Image11's bitmap.
TMeasured PageLoad(TPhotoPage& page, const QString& path, QString& dialogAnswer) {
    dialogAnswer = path;
    const TMeasured measured = AllocMeter::Measure([&] { Ui(page).Button7->click(); });
    if (Ui(page).Image11->Picture().isNull()) std::abort();
    return measured;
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
            const QByteArray jpeg = EncodeJpeg(PictureOf(MakePicture(size.width, size.height)), 90);
            if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size()) return 1;
        }
        std::vector<double> plainMs, pageMs, plainPeak, pagePeak;
        for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine load
            const TMeasured a = PlainDecode(path), b = PageLoad(page, path, dialogAnswer);
            plainMs.push_back(a.ms), plainPeak.push_back(a.heapBytes);
            pageMs.push_back(b.ms), pagePeak.push_back(b.heapBytes);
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
        if (!WriteBytes(path, EncodeBmp24(PictureOf(MakePicture(6000, 4000))))) return 1;
        std::vector<double> pageMs, pagePeak;
        for (int i = 0; i < runs; ++i) {
            const TMeasured b = PageLoad(page, path, dialogAnswer);
            pageMs.push_back(b.ms), pagePeak.push_back(b.heapBytes);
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
            const TMeasured m = PageLoad(page, file.path, dialogAnswer);
            ms.push_back(m.ms);
            peaks.push_back(m.heapBytes);
            residentPeaks.push_back(m.residentBytes);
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

    std::printf("\nFiles at the coded-size limit, a byte for every 128 pixels, through the same "
                "path (goal: refused, or shown within 150 MB, of heap and of resident memory, "
                "above the picture shown at 4 bytes a pixel):\n");
    // Each is loaded after a small picture, so the page holds next to nothing before.
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    if (!WriteBytes(small, EncodeJpeg(PictureOf(MakePicture(64, 64)), 90))) return 1;
    for (const Hostile& file : MakeFilesAtTheCodedLimit(dir)) {
        PageLoad(page, small, dialogAnswer);
        errors = 0;
        const TMeasured m = PageLoad(page, file.path, dialogAnswer);
        const bool refused = errors > 0;
        const QSize shown = refused ? QSize(0, 0) : Ui(page).Image11->Picture().size();
        const double picture = 4.0 * shown.width() * shown.height();
        const double above = std::max(m.heapBytes, m.residentBytes) - picture;
        met = met && above <= 150e6;
        std::printf("  %-46s %8.0f ms  heap %7.1f MB  resident %7.1f MB  picture %6.1f MB  %s%s\n",
                    file.what, m.ms, m.heapBytes / 1e6, m.residentBytes / 1e6, picture / 1e6,
                    refused ? "refused" : "shown", above <= 150e6 ? "" : "  ** goal missed **");
        if (refused)
            std::printf("      %s\n", qPrintable(lastError.section(QLatin1String(": "), 1)));
        QFile::remove(file.path);
    }
    return met && normalMet ? 0 : 2;
}
