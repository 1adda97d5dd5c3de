// bandwise-cli photo's memory, measured inside the process through the
// command's own entry (RunCli), with every allocation counted.
//
// Annotating a large photo: a photo-like 100-megapixel JPEG (a drawn
// resistor on a plain ground, 10000 x 10000) and the same picture as a BMP,
// each read plainly (photo FILE) and with --annotate to a JPEG and to a BMP,
// in turns. Goal: --annotate holds at most 150 MB more than the plain read
// of the same file, of heap and of resident memory. The times are printed
// beside each other, without a goal.
//
// Files at the coded-size limit (a byte for every 128 pixels, in the layouts
// that cost most to decode) through the command. Goal: refused or read
// within 150 MB of heap and of resident memory.
//
//   bench_photo_cli [ROUNDS]   (3 by default; the files take 330 MB in /tmp)
#include "alloc_meter.h"
#include "photo_files.h"

#include "cli/Cli.h"
#include "foundation/core/PictureFile.h"
#include "tests/photo/SyntheticResistor.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using AllocMeter::Median;
using AllocMeter::TMeasured;

struct Outcome {
    TMeasured measured;
    int exit = 0;
    std::string message; // the first line on standard error
};

Outcome RunCommand(const QStringList& args) {
    std::stringstream in, out, err;
    Outcome o;
    o.measured = AllocMeter::Measure([&] { o.exit = RunCli(args, in, out, err); });
    const std::string text = err.str();
    o.message = text.substr(0, text.find('\n'));
    return o;
}

// The resistor of bench/cli_photo.sh's photo at the size it would have in a
// 100 MP photo, drawn on a part of it; the rest is the plain ground.
QImage LargePhoto() {
    TSyntheticScene scene = VariedScene(1);
    scene.Width = 5000;
    scene.Height = 3000;
    scene.BodyLength = 1750;
    scene.AngleDegrees = 20;
    scene.Blur = 1;
    scene.Noise = 7;
    QImage photo(10000, 10000, QImage::Format_RGB32);
    photo.fill(scene.Background);
    QPainter(&photo).drawImage(2500, 3500, RenderResistor(scene));
    return photo;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("photo-100mp.jpg"));
    const QString bmp = dir.filePath(QStringLiteral("photo-100mp.bmp"));
    {
        const QImage photo = LargePhoto();
        SavePictureFile(PictureOf(photo), jpeg);
        SavePictureFile(PictureOf(photo), bmp);
    }
    bool met = true;
    std::printf("--annotate on a 100 MP photo (10000 x 10000), median time and most memory of "
                "%d runs (goal: at most 150 MB, of heap and of resident memory, above the plain "
                "read):\n",
                rounds);
    for (const QString& file : {jpeg, bmp}) {
        const QStringList commands[] = {
            {"photo", file},
            {"photo", file, "--annotate", dir.filePath(QStringLiteral("annotated.jpg"))},
            {"photo", file, "--annotate", dir.filePath(QStringLiteral("annotated.bmp"))},
        };
        std::vector<double> ms[3], memory[3], heap[3], resident[3];
        for (int round = 0; round < rounds; ++round)
            for (int c = 0; c < 3; ++c) {
                const Outcome o = RunCommand(commands[c]);
                if (o.exit != 0) {
                    std::printf("%s: %s\n", qPrintable(commands[c].join(' ')), o.message.c_str());
                    return 1;
                }
                ms[c].push_back(o.measured.ms);
                heap[c].push_back(o.measured.heapBytes);
                resident[c].push_back(o.measured.residentBytes);
                memory[c].push_back(std::max(o.measured.heapBytes, o.measured.residentBytes));
            }
        const double plain = *std::max_element(memory[0].begin(), memory[0].end());
        for (int c = 0; c < 3; ++c) {
            const double most = *std::max_element(memory[c].begin(), memory[c].end());
            const bool ok = most - plain <= 150e6;
            met = met && ok;
            std::printf(
                "  %-44s %7.0f ms (%.2f x)  heap %6.1f MB  resident %6.1f MB  "
                "%+7.1f MB%s\n",
                qPrintable(QFileInfo(file).suffix().toUpper() +
                           (c ? " --annotate " + QFileInfo(commands[c][3]).fileName() : QString())),
                Median(ms[c]), Median(ms[c]) / Median(ms[0]),
                *std::max_element(heap[c].begin(), heap[c].end()) / 1e6,
                *std::max_element(resident[c].begin(), resident[c].end()) / 1e6,
                (most - plain) / 1e6, ok ? "" : "  ** goal missed **");
        }
    }
    QFile::remove(jpeg);
    QFile::remove(bmp);

    std::printf("\nFiles at the coded-size limit, a byte for every 128 pixels, through 'photo "
                "FILE' (goal: refused or read within 150 MB, of heap and of resident memory):\n");
    for (const Hostile& file : MakeFilesAtTheCodedLimit(dir)) {
        const Outcome o = RunCommand({"photo", file.path});
        const double most = std::max(o.measured.heapBytes, o.measured.residentBytes);
        met = met && most <= 150e6;
        std::printf("  %-46s %7.0f ms  heap %6.1f MB  resident %6.1f MB  exit %d%s\n", file.what,
                    o.measured.ms, o.measured.heapBytes / 1e6, o.measured.residentBytes / 1e6,
                    o.exit, most <= 150e6 ? "" : "  ** goal missed **");
        if (!o.message.empty()) std::printf("      %s\n", o.message.c_str());
        QFile::remove(file.path);
    }
    return met ? 0 : 2;
}
