#pragma once
// The resistor colour code: band colours, band roles for 3 to 6 bands, and
// how a complete set of bands becomes value, tolerance and temperature
// coefficient, with the texts they are shown in.

#include <QString>
#include <vector>

// Band colours in swatch order; 0 while a band has not been picked.
using TBandColor = int;
enum : TBandColor {
    bcNone = 0,
    bcBlack = 1,
    bcBrown,
    bcRed,
    bcOrange,
    bcYellow,
    bcGreen,
    bcBlue,
    bcViolet,
    bcGray,
    bcWhite,
    bcGold,
    bcSilver
};

enum class TBandRole {
    FirstDigit,
    SecondDigit,
    ThirdDigit,
    Multiplier,
    Tolerance,
    TempCoefficient
};
QString BandRoleCaption(TBandRole role);

struct TBandResult {
    double Value = 0;
    QString ValueUnit = QStringLiteral("Ω");
    double Tolerance = 20;
    int TempCoefficient = 0;
};
inline TBandResult DefaultBandResult() {
    return {};
}

// The roles of positions 1..bandCount (3 to 6).
std::vector<TBandRole> BandLayout(int bandCount);
// Multiplier and tolerance take all twelve colours; digits and temperature
// coefficient Black to White.
inline bool RoleTakesEveryColor(TBandRole role) {
    return role == TBandRole::Multiplier || role == TBandRole::Tolerance;
}

// The swatch under a click at x on a picker row: x div 25 + 1.
TBandColor ColorAtX(int x);

struct TScaledValue {
    double Value;
    QString Unit;
};

// `colors` holds the codes of positions 1..bandCount at indices 1..bandCount.
int SignificantDigits(int bandCount, const TBandColor* colors);
TBandColor MultiplierColor(int bandCount, const TBandColor* colors);
TScaledValue ScaleByMultiplier(double number, TBandColor multiplier);
TBandResult DecodeBands(int bandCount, const TBandColor* colors);
// One step up a unit when the value is 1000 or more.
void NormalizeValue(double& value, QString& unit);

QString FormatValueText(const TBandResult& result);
QString FormatToleranceText(const TBandResult& result);
QString FormatTempCoefficientText(const TBandResult& result);
