#include "photo/core/Light.h"

#include <algorithm>
#include <cmath>

namespace BandReader {

namespace {

// Lights run from warm to cool: red up as blue goes down, about this many
// times as fast, with green between.
constexpr double kWarmCool = 1.6;

} // namespace

TLight LightBetween(const TRgb& seen, const TRgb& reference) {
    const double r = std::max(seen.r, 1e-4) / reference.r, g = std::max(seen.g, 1e-4) / reference.g,
                 b = std::max(seen.b, 1e-4) / reference.b;
    const double x = std::log(r / g), y = std::log(b / g);
    const double norm = std::hypot(1.0, kWarmCool);
    return {(x - kWarmCool * y) / norm, (kWarmCool * x + y) / norm, g};
}

double LightFits(const TRgb& seen, const TRgb& reference) {
    const TLight light = LightBetween(seen, reference);
    return 3 * std::abs(light.off) + std::abs(light.along);
}

TRgb LightGain(const TRgb& seen, const TRgb& reference) {
    constexpr double kOffLine = 0.4; // of log ratio, about 1.5 times
    const TLight light = LightBetween(seen, reference);
    const double off = std::clamp(light.off, -kOffLine, kOffLine);
    // Back from the line and across it to red and blue against green.
    const double norm = std::hypot(1.0, kWarmCool);
    const double lx = (light.along + kWarmCool * off) / norm,
                 ly = (-kWarmCool * light.along + off) / norm;
    const double g = light.green;
    return {1 / (g * std::exp(lx)), 1 / g, 1 / (g * std::exp(ly))};
}

TLab Corrected(const TRgb& c, const TRgb& gain) {
    return ToLab(
        {std::min(c.r * gain.r, 1.2), std::min(c.g * gain.g, 1.2), std::min(c.b * gain.b, 1.2)});
}

} // namespace BandReader
