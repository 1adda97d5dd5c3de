#include "bands/core/BandEncode.h"

#include <algorithm>

namespace {

constexpr std::array<const char*, 13> kNames{"",       "Black", "Brown", "Red",    "Orange",
                                             "Yellow", "Green", "Blue",  "Violet", "Gray",
                                             "White",  "Gold",  "Silver"};

// The multiplier colours by the power of ten they stand for, 10^-2 to 10^9:
// the decoder's multiplier table read the other way round.
constexpr int kMinPower = -2;
constexpr std::array<TBandColor, 12> kMultiplierByPower{bcSilver, bcGold,   bcBlack,  bcBrown,
                                                        bcRed,    bcOrange, bcYellow, bcGreen,
                                                        bcBlue,   bcViolet, bcGray,   bcWhite};
constexpr int kMaxPower = kMinPower + static_cast<int>(kMultiplierByPower.size()) - 1;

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

std::optional<TBandColor> ToleranceColor(double percent) {
    for (TBandColor c = bcBlack; c <= bcSilver; ++c) {
        if (!RoleTakesColor(TBandRole::Tolerance, c)) continue;
        const std::array<TBandColor, 5> bands{bcNone, bcBrown, bcBlack, bcBlack, c};
        if (DecodeBands(4, bands.data()).Tolerance == percent) return c;
    }
    return std::nullopt;
}

std::optional<TBandColor> TempCoefficientColor(int ppm) {
    for (TBandColor c = bcBlack; c <= bcSilver; ++c) {
        if (!RoleTakesColor(TBandRole::TempCoefficient, c)) continue;
        const std::array<TBandColor, 7> bands{bcNone,  bcBrown, bcBlack, bcBlack,
                                              bcBlack, bcBrown, c};
        if (DecodeBands(6, bands.data()).TempCoefficient == ppm) return c;
    }
    return std::nullopt;
}

TBandEncoding EncodeBands(int bandCount, const TDecimal& ohms, TBandColor tolerance,
                          TBandColor tempCoefficient) {
    const int digitCount = bandCount >= 5 ? 3 : 2;
    const TDecimal v = ohms.Normalized();
    TBandEncoding encoding;
    std::int64_t digits = 0;
    int power = 0;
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
        power = std::max(v.Exponent + n - digitCount, kMinPower);
        digits = v.Digits * PowerOfTen(v.Exponent - power);
    }

    const std::vector<TBandRole> layout = BandLayout(bandCount);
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
