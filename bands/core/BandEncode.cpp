/*
 * Turns resistances, tolerances, temperature coefficients and colour names into band colours.
 * EncodeBands does the exact conversion and reports why a value does not fit; BandsOfValue tries
 * it first and otherwise searches an E-series for the nearest value that EncodeBands accepts.
 * Tolerance and temperature coefficient colours are found by running candidates through the
 * decoder, so there is no second table to keep in step with it. Nothing is stored between calls.
 */
#include "bands/core/BandEncode.h"

#include "bands/core/ESeries.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>

namespace {

// Indexed by colour number: Black is 1 and Silver 12, with 0 standing for no colour. Digit d is
// therefore colour bcBlack + d.
constexpr std::array<const char*, 13> kNames{"",       "Black", "Brown", "Red",    "Orange",
                                             "Yellow", "Green", "Blue",  "Violet", "Gray",
                                             "White",  "Gold",  "Silver"};

// The multiplier colours by the power of ten they stand for, 10^-2 to 10^9:
// the decoder's multiplier table read the other way round.
constexpr int kMinPower = -2;
constexpr std::array<TBandColor, 12> kMultiplierByPower{bcSilver, bcGold,   bcBlack,  bcBrown,
                                                        bcRed,    bcOrange, bcYellow, bcGreen,
                                                        bcBlue,   bcViolet, bcGray,   bcWhite};
// -2 + 12 - 1 = 9, the power White stands for.
constexpr int kMaxPower = kMinPower + static_cast<int>(kMultiplierByPower.size()) - 1;

// Gives 1 for n of zero or less. The result fits 64 bits up to n = 18; EncodeBands asks for at
// most 2.
constexpr std::int64_t PowerOfTen(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

QString BandColorName(TBandColor color) {
    if (color < bcBlack || color > bcSilver) return {};
    return QString::fromLatin1(kNames[static_cast<size_t>(color)]);
}

// Ignores case and accepts "grey" besides the table's "Gray". An unknown name gives nullopt.
std::optional<TBandColor> BandColorFromName(const QString& name) {
    if (name.compare(QLatin1String("grey"), Qt::CaseInsensitive) == 0) return bcGray;
    for (TBandColor c = bcBlack; c <= bcSilver; ++c)
        if (name.compare(QLatin1String(kNames[static_cast<size_t>(c)]), Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

bool RoleTakesColor(TBandRole role, TBandColor color) {
    return color >= bcBlack && color <= (RoleTakesEveryColor(role) ? bcSilver : bcWhite);
}

// Decodes a four-band set of Brown, Black, Black and each candidate in turn until the tolerance
// matches; the first three are mere filler. The comparison is exact, so `percent` must be the very
// double the decoder yields, and a value between two markings finds nothing.
std::optional<TBandColor> ToleranceColor(double percent) {
    for (TBandColor c = bcBlack; c <= bcSilver; ++c) {
        if (!RoleTakesColor(TBandRole::Tolerance, c)) continue;
        const std::array<TBandColor, 5> bands{bcNone, bcBrown, bcBlack, bcBlack, c};
        if (DecodeBands(4, bands.data()).Tolerance == percent) return c;
    }
    return std::nullopt;
}

// The same trial with six bands, where the candidate sits in position 6 and the five before it are
// filler.
std::optional<TBandColor> TempCoefficientColor(int ppm) {
    for (TBandColor c = bcBlack; c <= bcSilver; ++c) {
        if (!RoleTakesColor(TBandRole::TempCoefficient, c)) continue;
        const std::array<TBandColor, 7> bands{bcNone,  bcBrown, bcBlack, bcBlack,
                                              bcBlack, bcBrown, c};
        if (DecodeBands(6, bands.data()).TempCoefficient == ppm) return c;
    }
    return std::nullopt;
}

// Writes the value as digitCount digits times a power of ten. Digits 47 with Exponent 2 on four
// bands gives 47 and power 2: Yellow, Violet, Red. On five bands it becomes 470 and power 1:
// Yellow, Violet, Black, Brown. A failure returns before any colour is set. `tolerance` and
// `tempCoefficient` are used only where the layout has such a band.
TBandEncoding EncodeBands(int bandCount, const TDecimal& ohms, TBandColor tolerance,
                          TBandColor tempCoefficient) {
    const int digitCount = bandCount >= 5 ? 3 : 2;
    const TDecimal v = ohms.Normalized();
    TBandEncoding encoding;
    std::int64_t digits = 0;
    int power = 0;
    // Zero skips the checks and keeps power 0, so its digits and multiplier all come out Black.
    if (v.Digits != 0) {
        const int n = v.DigitCount();
        if (v.Exponent + n > kMaxPower + digitCount) {
            encoding.Failure = TEncodeFailure::TooLarge;
        } else if (v.Exponent < kMinPower) {
            encoding.Failure = TEncodeFailure::TooSmall;
        } else if (n > digitCount) {
            encoding.Failure = TEncodeFailure::TooManyDigits;
        }
        if (encoding.Failure != TEncodeFailure::None) return encoding;
        // Fills all the digit places unless that would need a power below Silver's. Digits 5 with
        // Exponent -2 on two digits would need -3, so power stays at -2 and the digits read 05:
        // Black, Green, Silver.
        power = std::max(v.Exponent + n - digitCount, kMinPower);
        digits = v.Digits * PowerOfTen(v.Exponent - power);
    }

    const std::vector<TBandRole> layout = BandLayout(bandCount);
    // Starts at 10 or 100 and drops a place per digit band. After the last digit it is 0, so the
    // layout must not hold more digit bands than digitCount, or the next division would be by
    // zero.
    std::int64_t place = PowerOfTen(digitCount - 1);
    for (size_t p = 1; p <= layout.size(); ++p) {
        TBandColor& color = encoding.Colors[p];
        switch (layout[p - 1]) {
        case TBandRole::FirstDigit:
        case TBandRole::SecondDigit:
        case TBandRole::ThirdDigit:
            color = bcBlack + static_cast<int>(digits / place % 10);
            place /= 10;
            break;
        case TBandRole::Multiplier:
            // The checks above keep power within -2 to 9, so the index stays within 0 to 11.
            color = kMultiplierByPower[static_cast<size_t>(power - kMinPower)];
            break;
        case TBandRole::Tolerance:
            color = tolerance;
            break;
        case TBandRole::TempCoefficient:
            color = tempCoefficient;
            break;
        }
    }
    return encoding;
}

namespace {

// digits × 10^exponent; exact for the integers of one decade, and a tie
// between two of them (475.5 between 464 and 487) stays a tie.
long double Scaled(long double digits, int exponent) {
    // Builds the power by multiplying and divides by it for negative exponents, since 0.1 has no
    // exact binary form and repeated factors of it would spoil ties.
    long double power = 1;
    for (int i = std::abs(exponent); i > 0; --i)
        power *= 10;
    return exponent >= 0 ? digits * power : digits / power;
}

} // namespace

// The value of `series`, in any decade, nearest to `v` among those that
// `expressible` accepts; of two at equal distance the smaller.
std::optional<TDecimal>
NearestExpressible(TESeries series, const TDecimal& v,
                   const std::function<bool(const TDecimal&)>& expressible) {
    const std::span<const int> table = SeriesTable(series);
    const int entryDigits = TDecimal{table.front(), 0}.DigitCount();
    // Lines v up with the table's entries: 4755 against three-digit entries gives home 1 and
    // target 475.5.
    const TDecimal n = v.Normalized();
    // The decade of v, or far below every marking for zero.
    const int home = n.Digits == 0 ? -12 : n.Exponent + n.DigitCount() - entryDigits;
    // Distances are measured in units of 10^home.
    const long double target = Scaled(static_cast<long double>(n.Digits), n.Exponent - home);
    std::optional<TDecimal> best;
    long double bestValue = 0, bestDistance = 0;
    int foundAt = -1;
    // Decades outward from v's own; the one past the first hit may still
    // hold a nearer value (97 is nearer 100 than 91).
    for (int ring = 0; ring <= 40 && (foundAt < 0 || ring <= foundAt + 1); ++ring) {
        // Ring 0 names the same decade twice, so the break below leaves after its first pass.
        for (const int power : {home - ring, home + ring}) {
            for (const int entry : table) {
                const long double value = Scaled(entry, power - home);
                const long double distance = std::fabs(value - target);
                // Skips whatever cannot beat the best so far before asking `expressible`. At equal
                // distance the smaller value wins: for 475.5, 464 stays ahead of 487. A rejected
                // candidate leaves `best` alone, so a farther one can still win.
                if (best &&
                    (distance > bestDistance || (distance == bestDistance && value >= bestValue)))
                    continue;
                const TDecimal candidate{entry, power};
                if (!expressible(candidate)) continue;
                best = candidate;
                bestValue = value;
                bestDistance = distance;
            }
            if (ring == 0) break;
        }
        // Set once, at the first ring with a hit, which limits the search to one ring more. If no
        // ring has a hit, the result is nullopt.
        if (best && foundAt < 0) foundAt = ring;
    }
    return best;
}

// The series of a tolerance: 20 % E6 ... 1 % E96, finer E192; two-digit
// markings go no further than E24.
TESeries SeriesOfTolerance(double percent, bool twoDigits) {
    // Tested from coarse to fine, so a tolerance between two steps takes the finer series: 3 %
    // gives E48.
    TESeries series = percent >= 20   ? esE6
                      : percent >= 10 ? esE12
                      : percent >= 5  ? esE24
                      : percent >= 2  ? esE48
                      : percent >= 1  ? esE96
                                      : esE192;
    // Relies on the enumerators running from coarse to fine: 1 % with two digits drops from E96 to
    // E24.
    return twoDigits ? std::min(series, esE24) : series;
}

// Keeps a value the bands can show exactly, even outside the E-series, and otherwise takes the
// nearest series value. On four bands 4755 has too many digits, so E24 supplies 4700: Yellow,
// Violet, Red, Gold. On five bands E96 supplies 4750.
std::optional<TBandEncoding> BandsOfValue(int bandCount, const TDecimal& ohms) {
    const TBandColor tolerance = bandCount == 4 ? bcGold : bcBrown;
    const TBandColor tempCoefficient = bcBrown;
    const TBandEncoding exact = EncodeBands(bandCount, ohms, tolerance, tempCoefficient);
    if (exact.Failure == TEncodeFailure::None) return exact;
    const double percent = bandCount == 3 ? 20 : bandCount == 4 ? 5 : 1;
    const auto nearest = NearestExpressible(
        SeriesOfTolerance(percent, bandCount <= 4), ohms, [&](const TDecimal& v) {
            // Accepts only values that encode with the same band count, so the final EncodeBands
            // call cannot fail. A value too large for the bands thus falls to the largest one they
            // can show: 5 x 10^12 on four bands becomes 91 x 10^9.
            return EncodeBands(bandCount, v, tolerance, tempCoefficient).Failure ==
                   TEncodeFailure::None;
        });
    if (!nearest) return std::nullopt;
    return EncodeBands(bandCount, *nearest, tolerance, tempCoefficient);
}
