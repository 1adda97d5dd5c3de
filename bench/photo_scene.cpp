// Writes a photo-like JPEG of a resistor for the command-line timings: the
// tests' renderer at 12 megapixels (4000 x 3000) by default, with the sensor
// noise and blur of a real photo so the file holds as much data as one.
//
//   bench_photo_scene OUT.jpg [WIDTH HEIGHT]

#include "foundation/core/PictureFile.h"
#include "tests/photo/SyntheticResistor.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s OUT.jpg [WIDTH HEIGHT]\n", argv[0]);
        return 1;
    }
    TSyntheticScene scene = VariedScene(1);
    scene.Width = argc == 4 ? std::atoi(argv[2]) : 4000;
    scene.Height = argc == 4 ? std::atoi(argv[3]) : 3000;
    if (scene.Width < 64 || scene.Height < 64 || scene.Width > 12000 || scene.Height > 12000) {
        std::fprintf(stderr, "the picture is 64 to 12000 pixels a side\n");
        return 1;
    }
    // The body takes about a sixth of the longer side, as in a close photo.
    scene.BodyLength = std::max(scene.Width, scene.Height) * 0.175;
    scene.AngleDegrees = 20;
    scene.Blur = 1;
    scene.Noise = 7;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(EncodeJpeg(PictureOf(RenderResistor(scene)), 92)) < 0 || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
