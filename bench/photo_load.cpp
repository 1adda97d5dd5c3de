// Photo loading benchmark: for a 12 MP and a 24 MP colour JPEG, times a plain
// libjpeg-turbo decode into memory (a) against the Picture Analyzer page's
// whole "Load" path up to the bitmap that Image11 shows (b), and measures the
// heap that (b) needs on top of what the program held before, against the
// size of the picture's 24-bit pixels.
// Goals: b/a <= 1.3 and peak(b) <= 1.5 x the 24-bit pixels.
#include "alloc_meter.h"

#include "app/TForm3.h"
#include "app/core/PictureFile.h"
#include "app/platform/Platform.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
    double peakBytes;
};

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
    return {std::chrono::duration<double, std::milli>(end - start).count(), peak};
}

// (b) The page's Load command, from the chosen file to Image11's bitmap.
Measure PageLoad(TForm3& form, const QString& path) {
    TFileDialog::TestHook() = [path](const TFileDialog&) { return path; };
    AllocMeter::ResetPeak();
    const std::size_t before = AllocMeter::Current();
    const auto start = Clock::now();
    form.Button7Click();
    const auto end = Clock::now();
    const double peak = double(AllocMeter::Peak() - before);
    if (form.Image11->Picture().isNull()) std::abort();
    return {std::chrono::duration<double, std::milli>(end - start).count(), peak};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    int messages = 0, errors = 0;
    Platform::TestHooks().documentsFolder = [&] { return dir.filePath("Documents"); };
    Platform::TestHooks().message = [&](const QString&, const QString&, Platform::MessageButtons) {
        ++messages;
        return Platform::MessageAnswer::Ok;
    };
    Platform::TestHooks().errorReport = [&](const QString& text) {
        ++errors;
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    };
    TForm3 form;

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
            const Measure a = PlainDecode(path), b = PageLoad(form, path);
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
    if (messages || errors)
        std::printf("unexpected: %d messages, %d error reports\n", messages, errors);
    TFileDialog::TestHook() = nullptr;
    return met && !messages && !errors ? 0 : 2;
}
