#pragma once
// From a value to band colours, the inverse of DecodeBands, and the names of
// the band colours.

#include "bands/core/BandModel.h"
#include "bands/core/ESeries.h"
#include "foundation/core/Decimal.h"

#include <QString>

#include <array>
#include <functional>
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

// The value of `series`, in any decade, nearest to `v` among those that
// `expressible` accepts; of two at equal distance the smaller.
std::optional<TDecimal> NearestExpressible(TESeries series, const TDecimal& v,
                                           const std::function<bool(const TDecimal&)>& expressible);

// The series of a tolerance: 20 % E6 ... 1 % E96, finer E192; two-digit
// markings go no further than E24.
TESeries SeriesOfTolerance(double percent, bool twoDigits);

// The bands that mark a value with the usual tolerance of the band count (3
// bands 20 %, 4 bands 5 % gold, 5 and 6 bands 1 % brown, 6 bands 100 ppm/K);
// a value the count cannot show exactly gets the nearest value of the series
// of that tolerance that it can. Empty when none can be shown.
std::optional<TBandEncoding> BandsOfValue(int bandCount, const TDecimal& ohms);
