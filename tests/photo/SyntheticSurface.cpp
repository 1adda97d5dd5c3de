/*
 * Draws a test picture from a TSurface. RenderSurface walks the pixels row by row, takes the clean
 * colour from Plain and moves red, green and blue by separate noise, while ColourNoise skips Plain
 * and takes three random levels directly. Both distributions draw from one generator seeded with
 * Seed, so a changed number of draws for one pixel changes the pixels after it.
 */
#include "SyntheticSurface.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

QRgb Scaled(QRgb c, double factor) {
    const auto channel = [&](int v) { return std::clamp(v * factor, 0.0, 255.0); };
    return qRgb(static_cast<int>(channel(qRed(c))), static_cast<int>(channel(qGreen(c))),
                static_cast<int>(channel(qBlue(c))));
}

// The surface's own colour at (x, y), before the noise.
QRgb Plain(const TSurface& s, int x, int y) {
    switch (s.Kind) {
    case TSurface::TKind::Gradient: {
        // Lighter towards one corner, and the tint turning on the way.
        const double u = double(x) / s.Width, v = double(y) / s.Height;
        // The factor runs from 0.55 at the top left to just under 1.05 at the opposite corner, as
        // u and v stay below 1. Scaled clamps a channel that would pass 255.
        const QRgb c = Scaled(s.Tint, 0.55 + 0.5 * (u + v) / 2);
        return qRgb(std::clamp(static_cast<int>(qRed(c) + 30 * u), 0, 255), qGreen(c),
                    std::clamp(static_cast<int>(qBlue(c) + 30 * v), 0, 255));
    }
    case TSurface::TKind::Grid: {
        // Squared paper: thin printed lines, every tenth a heavier one.
        const int pitch = 24;
        // Heavy lines are 3 pixels wide and start at multiples of 240. Those are multiples of 24
        // too, so major has to be tested before minor.
        const bool major = x % (10 * pitch) < 3 || y % (10 * pitch) < 3;
        const bool minor = x % pitch < 1 || y % pitch < 1;
        if (major) return qRgb(70, 110, 170);
        return minor ? qRgb(150, 175, 205) : s.Tint;
    }
    case TSurface::TKind::Wood: {
        // Grain: rings that wander, darker late wood between lighter bands.
        const double ring = 0.09 * y + 2.5 * std::sin(0.013 * x) + 0.8 * std::sin(0.05 * x + 1);
        const double grain = 0.5 + 0.5 * std::sin(ring);
        return Scaled(s.Tint, 0.7 + 0.3 * std::pow(grain, 3));
    }
    default:
        return s.Tint;
    }
}

} // namespace

QImage RenderSurface(const TSurface& s) {
    QImage picture(s.Width, s.Height, QImage::Format_RGB32);
    std::mt19937 random(s.Seed);
    // Noise must not be negative, because the lower bound may not exceed the upper. At 0 the plain
    // colour comes back unchanged.
    std::uniform_real_distribution<double> noise(-s.Noise, s.Noise);
    std::uniform_int_distribution<int> level(0, 255);
    for (int y = 0; y < s.Height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < s.Width; ++x) {
            if (s.Kind == TSurface::TKind::ColourNoise) {
                row[x] = qRgb(level(random), level(random), level(random));
                continue;
            }
            const QRgb c = Plain(s, x, y);
            const auto channel = [&](int v) {
                return std::clamp(static_cast<int>(std::lround(v + noise(random))), 0, 255);
            };
            row[x] = qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
        }
    }
    return picture;
}
