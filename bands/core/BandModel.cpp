/*
 * Decodes resistor bands by looking each colour up in one table, and writes the results as display
 * text. DecodeBands joins the digit bands into a number, picks the multiplier band for the band
 * count and scales the number by it, then reads tolerance and temperature coefficient from the
 * same table. The unit travels as text beside the number, so NormalizeValue is a separate step
 * that the caller applies when it wants 4.7 kΩ instead of 4700 Ω.
 */
#include "bands/core/BandModel.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/Units.h"

#include <array>

namespace {

// Factor and unit together make the multiplier: Orange is 1 with kiloohm, so 47 becomes 47 kΩ
// without passing through 47000.
struct ColorEntry {
    double factor;
    TOhmUnitIndex unit;
    double tolerance;
    int tempCoefficient;
};

// Indexed by TBandColor; the orderings that look odd (Orange 15 ppm/K, Yellow 25,
// Gray 1; four colours at 20 %) are the published code as the program uses it.
constexpr std::array<ColorEntry, 13> kColors{{
    {0, ouOhm, 20, 0},         // none
    {1, ouOhm, 20, 250},       // Black
    {10, ouOhm, 1, 100},       // Brown
    {100, ouOhm, 2, 50},       // Red
    {1, ouKiloohm, 20, 15},    // Orange
    {10, ouKiloohm, 20, 25},   // Yellow
    {100, ouKiloohm, 0.5, 20}, // Green
    {1, ouMegaohm, 0.25, 10},  // Blue
    {10, ouMegaohm, 0.1, 5},   // Violet
    {100, ouMegaohm, 0.05, 1}, // Gray
    {1, ouGigaohm, 20, 0},     // White
    {0.1, ouOhm, 5, 0},        // Gold
    {0.01, ouOhm, 10, 0},      // Silver
}};

} // namespace

QString BandRoleCaption(TBandRole role) {
    switch (role) {
    case TBandRole::FirstDigit:
        return QStringLiteral("First Digit");
    case TBandRole::SecondDigit:
        return QStringLiteral("Second Digit");
    case TBandRole::ThirdDigit:
        return QStringLiteral("Third Digit");
    case TBandRole::Multiplier:
        return QStringLiteral("Multiplier");
    case TBandRole::Tolerance:
        return QStringLiteral("Tolerance");
    case TBandRole::TempCoefficient:
        return QStringLiteral("Temperature Coefficient");
    }
    return {};
}

// Element 0 of the result is band position 1, while the colour arrays start at index 1. A count
// other than 3, 4 or 5 gets the six-band layout.
std::vector<TBandRole> BandLayout(int bandCount) {
    using R = TBandRole;
    switch (bandCount) {
    case 3:
        return {R::FirstDigit, R::SecondDigit, R::Multiplier};
    case 4:
        return {R::FirstDigit, R::SecondDigit, R::Multiplier, R::Tolerance};
    case 5:
        return {R::FirstDigit, R::SecondDigit, R::ThirdDigit, R::Multiplier, R::Tolerance};
    default:
        return {R::FirstDigit, R::SecondDigit, R::ThirdDigit,
                R::Multiplier, R::Tolerance,   R::TempCoefficient};
    }
}

// x from 0 to 24 gives 1 (Black) and 275 to 299 gives 12 (Silver). The result is not clamped: 300
// gives 13, which has no table entry.
TBandColor ColorAtX(int x) {
    return x / 25 + 1;
}

// A digit is its colour code less one, because Black is 1 and stands for 0: Yellow (5) and Violet
// (8) give 47. Each digit band must be picked, since bcNone would count as -1.
int SignificantDigits(int bandCount, const TBandColor* c) {
    if (bandCount <= 4) return (c[1] - 1) * 10 + (c[2] - 1);
    return (c[1] - 1) * 100 + (c[2] - 1) * 10 + (c[3] - 1);
}

TBandColor MultiplierColor(int bandCount, const TBandColor* c) {
    return bandCount <= 4 ? c[3] : c[4];
}

TScaledValue ScaleByMultiplier(double number, TBandColor multiplier) {
    // at() throws std::out_of_range for a code outside 0..12. An unpicked multiplier (0) has
    // factor 0, so the value becomes 0 Ω.
    const ColorEntry& entry = kColors.at(static_cast<size_t>(multiplier));
    return {number * entry.factor, UnitSymbol(entry.unit)};
}

TBandResult DecodeBands(int bandCount, const TBandColor* c) {
    TBandResult result;
    const TScaledValue scaled =
        ScaleByMultiplier(SignificantDigits(bandCount, c), MultiplierColor(bandCount, c));
    result.Value = scaled.Value;
    result.ValueUnit = scaled.Unit;
    // With three bands neither this line nor the next applies, and the 20 % preset in TBandResult
    // stands. Likewise the temperature coefficient stays 0 below six bands.
    if (bandCount == 4) result.Tolerance = kColors.at(static_cast<size_t>(c[4])).tolerance;
    if (bandCount >= 5) result.Tolerance = kColors.at(static_cast<size_t>(c[5])).tolerance;
    if (bandCount == 6)
        result.TempCoefficient = kColors.at(static_cast<size_t>(c[6])).tempCoefficient;
    return result;
}

void NormalizeValue(double& value, QString& unit) {
    if (value < kUnitStep) return;
    // The unit is recognised by its text. The loop stops before the last unit, which has none
    // above it, so such a value stays as it is, as does one with an unknown unit.
    for (size_t i = ouOhm; i + 1 < OhmUnits.size(); ++i) {
        if (unit == UnitSymbol(i)) {
            value /= kUnitStep;
            unit = UnitSymbol(i + 1);
            return;
        }
    }
}

QString FormatValueText(const TBandResult& r) {
    return FormatNumber(r.Value) + ' ' + r.ValueUnit;
}
QString FormatToleranceText(const TBandResult& r) {
    return FormatNumber(r.Tolerance) + " %";
}
QString FormatTempCoefficientText(const TBandResult& r) {
    return IntegerText(r.TempCoefficient) + " ppm/k";
}
