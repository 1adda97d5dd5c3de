/*
 * Finds the standard values closest to a set of bands. StandardValueTexts compares only the
 * significant digits with a one-decade table, then applies the set's own multiplier to the entry
 * found, so the search does not depend on the size of the value. The E48 and E96 tables are
 * derived from E192 at compile time.
 */
#include "bands/core/ESeries.h"

#include "foundation/core/NumberText.h"

#include <cmath>

namespace {

constexpr std::array<int, 6> kE6{10, 15, 22, 33, 47, 68};
constexpr std::array<int, 12> kE12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
// The published list, not the rounded progression (27..47 and 82 differ).
constexpr std::array<int, 24> kE24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                   33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
// The published list; 920 is where the rounded progression would give 919.
constexpr std::array<int, 192> kE192{
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123,
    124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152,
    154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189,
    191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287, 291,
    294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448,
    453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690,
    698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

// E96 and E48 are every second and every fourth E192 entry.
template <size_t N> constexpr std::array<int, N> EveryNth() {
    // The stride is 192 / N, 2 for E96 and 4 for E48. N must divide 192, or the rounded-down
    // stride would leave out the end of the decade.
    std::array<int, N> table{};
    for (size_t i = 0; i < N; ++i)
        table[i] = kE192[i * (kE192.size() / N)];
    return table;
}
constexpr std::array<int, 96> kE96 = EveryNth<96>();
constexpr std::array<int, 48> kE48 = EveryNth<48>();

// These are E192 entries 130 and 128. A value lost or doubled ahead of them shifts both and stops
// the build.
static_assert(kE96[65] == 475 && kE48[32] == 464);

} // namespace

// The span views a constant table with static storage, so it may be kept. A value outside the enum
// gives an empty span, which NearestSeriesValue must not receive because it reads front().
std::span<const int> SeriesTable(TESeries series) {
    switch (series) {
    case esE6:
        return kE6;
    case esE12:
        return kE12;
    case esE24:
        return kE24;
    case esE48:
        return kE48;
    case esE96:
        return kE96;
    case esE192:
        return kE192;
    }
    return {};
}

int NearestSeriesValue(std::span<const int> table, double target) {
    // Larger than any distance that band digits (0 to 999) can have from an entry, so the first
    // entry always replaces it.
    double best = 1000;
    int nearest = table.front();
    for (int entry : table) {
        const double distance = std::fabs(target - entry);
        // The strict comparison keeps the earlier entry on a tie, which is the smaller in an
        // ascending table: 11.5 in E24 gives 11, not 12.
        if (distance < best) {
            best = distance;
            nearest = entry;
        }
    }
    return nearest;
}

std::array<QString, kSeriesCount> StandardValueTexts(int bandCount, const TBandColor* colors) {
    const int digits = SignificantDigits(bandCount, colors);
    const TBandColor multiplier = MultiplierColor(bandCount, colors);
    const bool threeDigits = bandCount >= 5;
    std::array<QString, kSeriesCount> texts;
    for (int s = 0; s < kSeriesCount; ++s) {
        const auto series = static_cast<TESeries>(s);
        // Relies on the enum order, with the two-digit series before esE48.
        const bool threeDigitSeries = series >= esE48;
        double number;
        if (threeDigits == threeDigitSeries) {
            number = NearestSeriesValue(SeriesTable(series), digits);
        } else if (threeDigitSeries) { // 3 or 4 bands against E48..E192: 464 is 46.4
            // Dividing by 10 brings the entry back to the scale the multiplier expects: 47 is
            // sought as 470, and E96 answers 475, hence 47.5.
            number = NearestSeriesValue(SeriesTable(series), digits * 10) / 10.0;
        } else { // 5 or 6 bands against E6..E24: 475 is sought as 47.5
            // The divisor must be floating point, as integer division would cut 475 to 47 before
            // the search.
            number = NearestSeriesValue(SeriesTable(series), digits / 10.0) * 10.0;
        }
        // The multiplier is never raised to the next decade: digits 99 get 91 in E24, not 100.
        // Digits 0 get the first entry, 10 or 100.
        TScaledValue value = ScaleByMultiplier(number, multiplier);
        NormalizeValue(value.Value, value.Unit);
        texts[static_cast<size_t>(s)] = FormatNumber(value.Value) + ' ' + value.Unit;
    }
    return texts;
}
