#pragma once
// From a value to band colours, the inverse of DecodeBands, and the names of
// the band colours.

#include "bands/core/BandModel.h"
#include "foundation/core/Decimal.h"

#include <QString>

#include <array>
#include <optional>

// "Black" ... "Silver"; empty outside 1..12.
QString BandColorName(TBandColor color);
// The colour of a name in any letter case; "grey" is Gray as well.
std::optional<TBandColor> BandColorFromName(const QString& name);

// Whether the pickers offer `color` (1..12) for a position of `role`.
bool RoleTakesColor(TBandRole role, TBandColor color);

// The first colour in swatch order whose band decodes to the tolerance
// `percent` (Black for 20 %), or to the temperature coefficient `ppm`.
std::optional<TBandColor> ToleranceColor(double percent);
std::optional<TBandColor> TempCoefficientColor(int ppm);

struct TBandEncoding {
    // Positions 1..bandCount at indices 1..bandCount, as DecodeBands takes them.
    std::array<TBandColor, 7> Colors{};
    TEncodeFailure Failure = TEncodeFailure::None;
};

// Bands that decode to `ohms`: the first digit non-zero wherever the
// multipliers reach (0.05 Ω needs Black, Green, Silver), the given tolerance
// and temperature-coefficient colours where the band count has those bands.
// Fails with TooLarge, TooSmall or TooManyDigits, in that order of checking.
TBandEncoding EncodeBands(int bandCount, const TDecimal& ohms, TBandColor tolerance,
                          TBandColor tempCoefficient);
