// The built-in sample photo: a four-band resistor (brown, black, red, silver:
// 1 kOhm, 10 %) lying across a light grey background. Drawn pixel by pixel,
// with round shading and a light streak along the body, so it reads like a
// photo but keeps each band inside its colour name's range where it is lit.
#include "Generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kWidth = 498, kHeight = 298;
constexpr double kCentreY = 149;

struct Rgb {
    double r, g, b;
};

struct Band {
    int left, right;
    Rgb color;
};

constexpr Rgb kBeige{0xD8, 0xC0, 0x92};
constexpr Rgb kLead{0x9C, 0x9C, 0xA0};
constexpr Band kBands[] = {
    {150, 176, {0x84, 0x2A, 0x1E}}, // brown
    {198, 220, {0x22, 0x20, 0x20}}, // black
    {238, 260, {0xC8, 0x22, 0x1A}}, // red
    {318, 340, {0xB0, 0xB0, 0xB6}}, // silver
};

// Half the body's height at x, or 0 outside it: a tube with wider caps.
double BodyHalfHeight(int x) {
    auto cap = [](int x, double centre) {
        const double dx = (x - centre) / 34.0;
        return dx * dx < 1 ? 49 * std::sqrt(1 - dx * dx) : 0.0;
    };
    double half = (x >= 110 && x <= 388) ? 40 : 0;
    half = std::max({half, cap(x, 134), cap(x, 364)});
    return half;
}

// Light across the round body: darker towards the edges, a highlight streak a
// little above the middle. Kept within 0.87..1.16 of the base colour.
double Shade(double t) {
    const double s = t + 0.15;
    return 0.87 + 0.29 * std::max(0.0, 1 - s * s);
}

QRgb ToRgb(Rgb c, double factor, int noise) {
    auto channel = [&](double v) {
        return std::clamp(int(std::lround(v * factor)) + noise, 0, 255);
    };
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

} // namespace

QImage DrawSamplePhoto() {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    auto noise = [&] { // a little sensor grain, the same on every build
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 29) - 3; // -3..4
    };
    for (int y = 0; y < kHeight; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double ground = 0xDE - 0x12 * double(y) / (kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            const int grain = noise() / 2;
            const double half = BodyHalfHeight(x);
            const double dy = y - kCentreY;
            if (half > 0 && std::abs(dy) < half) {
                Rgb color = kBeige;
                for (const Band& band : kBands)
                    if (x >= band.left && x <= band.right) color = band.color;
                row[x] = ToRgb(color, Shade(dy / half), grain);
            } else if (std::abs(dy) <= 4 && (x < 110 || x > 388)) {
                row[x] = ToRgb(kLead, Shade(dy / 4.5), grain);
            } else {
                // A soft shadow below the body, then the background.
                const double shadow = (half > 0 && dy > 0 && dy < half + 8) ? 0.92 : 1.0;
                row[x] = ToRgb({ground, ground, ground}, shadow, grain);
            }
        }
    }
    return picture;
}
