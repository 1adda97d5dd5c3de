#include "photo/core/Paints.h"

#include <algorithm>
#include <cmath>

namespace BandReader {

// Whatever the exposure, the sum is taken over the paints as they look in
// full light, so an exposure that fits the band worse also scores worse. A
// mark further than kFit from every paint (a glint off a cap, a groove's
// shade) is less likely a band at all: each of its colours loses evidence, so
// a cut of the profile that counts it as a band ranks lower.
TPaintOdds PaintOdds(const TLab& seen, double exposure) {
    // How far a band's colour strays from its paint (as Distance measures).
    constexpr double sigma = 13, kFit = 16;
    std::array<double, 12> e{}, full{};
    double maxE = -1e18;
    for (size_t k = 0; k < 12; ++k) {
        const double d = Distance(seen, kPaints[k].lab);
        full[k] = -d * d / (2 * sigma * sigma);
        maxE = std::max(maxE, full[k]);
        const double dx = exposure == 1 ? d : Distance(seen, Exposed(kPaints[k].lab, exposure));
        e[k] = -dx * dx / (2 * sigma * sigma);
    }
    double sum = 0;
    for (double v : full)
        sum += std::exp(v - maxE);
    const double nearest = std::sqrt(-2 * sigma * sigma * maxE);
    const double unlike = std::max(0.0, nearest - kFit);
    const double logSum = maxE + std::log(sum) + unlike * unlike / (2 * sigma * sigma);
    TPaintOdds odds{};
    odds[0] = -1e9;
    for (size_t k = 0; k < 12; ++k)
        odds[static_cast<size_t>(kPaints[k].color)] = e[k] - logSum;
    return odds;
}

} // namespace BandReader
