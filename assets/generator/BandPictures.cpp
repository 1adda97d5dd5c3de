// The Color Code pictures: the bare resistor, the swatch strip of the band
// pickers, and the two shaded strips the bands are cut from (`mici` for the
// middle of the body, `mari` for the taller end caps).
#include "Generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kSwatch = 25;

// The flat swatches in code order Black .. White.
constexpr std::array<QRgb, 10> kFlatSwatches{0x242424, 0x8A2020, 0xF02323, 0xEDBE0E, 0xF0EF0E,
                                             0x0E8A0E, 0x2020F2, 0x8F13F5, 0x888888, 0xF3F3F3};
// What a band of each colour looks like on the body, Gold and Silver included.
constexpr std::array<QRgb, 12> kBandColors{0x242424, 0x8A2020, 0xF02323, 0xEDBE0E,
                                           0xF0EF0E, 0x0E8A0E, 0x2020F2, 0x8F13F5,
                                           0x888888, 0xF3F3F3, 0xD4973A, 0xA0A0A0};

int Clamp(double v, int low = 0, int high = 255) {
    return std::clamp(static_cast<int>(std::lround(v)), low, high);
}

// A small deterministic grain for the metallic swatches, -1..1.
double Grain(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 32767.5 - 1.0;
}

// How far a row of a lit cylinder is lightened toward white: a little at
// the top and bottom rows, most on the rows peakFirst..peakLast (about a
// third of the way down, where the light falls straight on).
struct CylinderLight {
    int height, peakFirst, peakLast;

    static constexpr double kEdge = 3.0 / 219;  // Black #242424 shows #272727
    static constexpr double kPeak = 72.0 / 219; // and #6C6C6C at the peak

    double At(int row) const {
        double s = 0;
        if (row < peakFirst) s = double(peakFirst - row) / peakFirst;
        if (row > peakLast) s = double(row - peakLast) / (height - 1 - peakLast);
        return kEdge + (kPeak - kEdge) * std::pow(1 - s, 1.5);
    }
};
constexpr CylinderLight kMiddleLight{70, 22, 27};
constexpr CylinderLight kEndCapLight{80, 26, 26};

QRgb Lit(QRgb color, double amount) {
    auto lift = [amount](int c) { return Clamp(c + (255 - c) * amount); };
    return qRgb(lift(qRed(color)), lift(qGreen(color)), lift(qBlue(color)));
}

QRgb Mix(QRgb a, QRgb b, double t) {
    auto mix = [t](int x, int y) { return Clamp(x + (y - x) * t); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// Resistor geometry: leads, end caps and the narrower middle of the body.
constexpr int kLeadLeft = 30, kLeadRight = 470, kLeadTop = 147, kLeadBottom = 153;
constexpr int kBodyLeft = 110, kBodyRight = 391;
constexpr int kLeftCapEnd = 185, kRightCapStart = 317;
constexpr int kCapTop = 111, kCapBottom = 188, kMiddleTop = 117, kMiddleBottom = 183;
constexpr double kCapRadius = 12;
constexpr QRgb kBeige = 0xD8C29A;

// Whether the point (x, y), in pixel units with pixel centres at +0.5, lies
// on the body; the outer ends of the caps are rounded.
bool OnBody(double x, double y) {
    if (x >= kLeftCapEnd + 1 && x < kRightCapStart) return y >= kMiddleTop && y < kMiddleBottom + 1;
    if (x < kBodyLeft || x >= kBodyRight + 1 || y < kCapTop || y >= kCapBottom + 1) return false;
    const double cx = x < kBodyLeft + kCapRadius        ? kBodyLeft + kCapRadius
                      : x > kBodyRight + 1 - kCapRadius ? kBodyRight + 1 - kCapRadius
                                                        : x;
    const double cy = y < kCapTop + kCapRadius          ? kCapTop + kCapRadius
                      : y > kCapBottom + 1 - kCapRadius ? kCapBottom + 1 - kCapRadius
                                                        : y;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kCapRadius * kCapRadius;
}

// The share of pixel (x, y) covered by the body, sampled 4 x 4.
double BodyCoverage(int x, int y) {
    int inside = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            inside += OnBody(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
    return inside / 16.0;
}

QRgb BodyColor(int x, int y) {
    const bool cap = x <= kLeftCapEnd || x >= kRightCapStart;
    const double light = cap ? kEndCapLight.At(std::clamp(y - kCapTop, 0, 79))
                             : kMiddleLight.At(std::clamp(y - kMiddleTop, 0, 69));
    return Lit(kBeige, light);
}

QRgb BackgroundColor(int y, int height) {
    return Mix(0xE5E2E6, 0xBFBFBF, double(y) / (height - 1));
}

QRgb LeadColor(int y) {
    const CylinderLight light{kLeadBottom - kLeadTop + 1, 2, 2};
    return Lit(0x3C3C3C, light.At(y - kLeadTop) * 1.2);
}

} // namespace

QImage DrawResistor() {
    QImage image(500, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb color = BackgroundColor(y, image.height());
            if (x >= kLeadLeft && x <= kLeadRight && y >= kLeadTop && y <= kLeadBottom)
                color = LeadColor(y);
            const double body = BodyCoverage(x, y);
            if (body > 0) color = Mix(color, BodyColor(x, y), body);
            image.setPixel(x, y, color);
        }
    }
    const QRgb border = 0x808080;
    for (int x = 0; x < image.width(); ++x) {
        image.setPixel(x, 0, border);
        image.setPixel(x, image.height() - 1, border);
    }
    for (int y = 0; y < image.height(); ++y) {
        image.setPixel(0, y, border);
        image.setPixel(image.width() - 1, y, border);
    }
    return image;
}

QImage DrawColorStrip() {
    QImage image(12 * kSwatch, 70, QImage::Format_RGB32);
    for (size_t c = 0; c < kFlatSwatches.size(); ++c)
        for (int x = 0; x < kSwatch; ++x)
            for (int y = 0; y < image.height(); ++y)
                image.setPixel(static_cast<int>(c) * kSwatch + x, y, kFlatSwatches[c]);

    // Gold and Silver lighten from left to right under a brushed-metal
    // grain. Their channels stay out of every named colour's range: gold's
    // blue never drops below 75 (else it reads as orange), silver never
    // reaches down to 148 (else gray) or up past 230 (else white).
    for (int x = 0; x < kSwatch; ++x) {
        const double t = x / double(kSwatch - 1);
        for (int y = 0; y < image.height(); ++y) {
            const double sheen = 7 * std::sin(y * 0.45 + x * 0.12) + 4 * Grain(x, y);
            image.setPixel(10 * kSwatch + x, y,
                           qRgb(Clamp(246 + 9 * t + sheen), Clamp(159 + 43 * t + sheen, 0, 225),
                                Clamp(75 + 65 * t + sheen, 75)));
            const int silver = Clamp(149 + 47 * t + sheen, 149, 228);
            image.setPixel(11 * kSwatch + x, y, qRgb(silver, silver, std::min(silver + 2, 228)));
        }
    }
    return image;
}

QImage DrawShadedStrip(int height) {
    const CylinderLight light = height >= 80 ? kEndCapLight : kMiddleLight;
    QImage image(12 * kSwatch, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const double amount = light.At(y);
        for (size_t c = 0; c < kBandColors.size(); ++c) {
            const QRgb color = Lit(kBandColors[c], amount);
            for (int x = 0; x < kSwatch; ++x)
                image.setPixel(static_cast<int>(c) * kSwatch + x, y, color);
        }
    }
    return image;
}
