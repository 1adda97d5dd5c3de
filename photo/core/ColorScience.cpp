/*
 * Takes 8-bit sRGB levels to linear light, and linear light to CIELAB and back by way of XYZ
 * relative to the D65 white.
 */
#include "photo/core/ColorScience.h"

#include <algorithm>

namespace BandReader {

double Linear(int v) {
    const double c = v / 255.0;
    // Levels up to 10 take the straight piece: 10 / 255 = 0.039 gives 0.0030, while 11 / 255 =
    // 0.043 is already on the power curve.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

const std::array<double, 256>& LinearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<size_t>(i)] = Linear(i);
        return t;
    }();
    return table;
}

TRgb SrgbToLinear(const TSrgb8& c) {
    return {Linear(c.r), Linear(c.g), Linear(c.b)};
}

namespace {

double LabF(double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

} // namespace

TLab ToLab(const TRgb& c) {
    // Dividing by the white makes x, y and z practically equal for a grey, so its a and b come out
    // near 0.
    const double x = (0.4124 * c.r + 0.3576 * c.g + 0.1805 * c.b) / 0.95047;
    const double y = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    const double z = (0.0193 * c.r + 0.1192 * c.g + 0.9505 * c.b) / 1.08883;
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

TRgb LabToLinear(const TLab& c) {
    const double fy = (c.L + 16) / 116, fx = fy + c.a / 500, fz = fy - c.b / 200;
    // 0.206893 is the cube root of LabF's 0.008856, so a value goes back through the piece it came
    // by.
    const auto inv = [](double f) { return f > 0.206893 ? f * f * f : (f - 16.0 / 116.0) / 7.787; };
    const double x = inv(fx) * 0.95047, y = inv(fy), z = inv(fz) * 1.08883;
    return {std::max(0.0, 3.2406 * x - 1.5372 * y - 0.4986 * z),
            std::max(0.0, -0.9689 * x + 1.8758 * y + 0.0415 * z),
            std::max(0.0, 0.0557 * x - 0.2040 * y + 1.0570 * z)};
}

} // namespace BandReader
