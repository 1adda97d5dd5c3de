#include "photo/core/BandReading.h"

#include "bands/core/ESeries.h"
#include "foundation/core/Units.h"

#include <algorithm>
#include <array>

namespace {

bool IsDigit(TBandColor c) {
    return c >= bcBlack && c <= bcWhite;
}

bool InTable(TESeries series, int digits) {
    const auto table = SeriesTable(series);
    return std::find(table.begin(), table.end(), digits) != table.end();
}

} // namespace

// What is plausible of a complete reading, as a log weight: digits and
// multiplier in their places, a tolerance colour that exists, and the value
// in the series its tolerance is sold in. Nothing rules a reading out
// except bands that cannot stand where they are.
std::optional<double> ReadingPlausibility(const std::vector<TBandColor>& c) {
    const int n = static_cast<int>(c.size());
    const int digitsCount = n <= 4 ? 2 : 3;
    for (int i = 0; i < digitsCount; ++i)
        if (!IsDigit(c[static_cast<size_t>(i)])) return std::nullopt;
    if (n == 6 && !IsDigit(c[5])) return std::nullopt;
    double w = 0;
    if (c[0] == bcBlack) w -= 6;
    const TBandReading r = DescribeReading(c);
    int digits = 0;
    for (int i = 0; i < digitsCount; ++i)
        digits = digits * 10 + (c[static_cast<size_t>(i)] - bcBlack);
    const TBandColor multiplier = c[static_cast<size_t>(digitsCount)];
    if (multiplier == bcGray || multiplier == bcWhite) w -= 3;
    if (multiplier == bcSilver) w -= 1;
    if (r.Ohms > 22e6 || r.Ohms < 0.1) w -= 2;
    // Four-band parts are mostly 5 % and 10 % carbon film; precise parts
    // carry five bands.
    constexpr double kPreciseFourBands = 0.8;
    // Tolerances finer than 1 % come on five bands or more.
    constexpr double kFineFourBands = 2.5;
    static constexpr std::array<double, 13> kCountWeight{0, 0, 0, -3.0, 0, -0.4, -1.5};
    w += kCountWeight[static_cast<size_t>(n)];
    if (n >= 4) {
        const TBandColor tol = c[static_cast<size_t>(digitsCount + 1)];
        switch (tol) {
        case bcGold:
        case bcSilver:
            if (n >= 5) w -= 1.5;
            break;
        case bcBrown:
        case bcRed:
            if (n == 4) w -= kPreciseFourBands;
            break;
        case bcGreen:
        case bcBlue:
        case bcViolet:
        case bcGray:
            w -= 1 + (n == 4 ? kFineFourBands : 0);
            break;
        default:
            w -= 4; // no such tolerance is sold
        }
        const bool precise = tol != bcGold && tol != bcSilver;
        const bool e24 = digitsCount == 2 ? InTable(esE24, digits)
                                          : digits % 10 == 0 && InTable(esE24, digits / 10);
        const bool e96 = digitsCount == 3 && InTable(esE96, digits);
        if (precise ? !(e24 || e96) : !e24)
            w -= 2.5;
        else if (!precise && digitsCount == 2 && !InTable(esE12, digits))
            w -= 0.8; // most 5 % parts sold are E6/E12 values
    } else if (!InTable(esE12, digits)) {
        w -= 2; // 20 % parts are E6/E12 values
    }
    return w;
}

TBandReading DescribeReading(const std::vector<TBandColor>& colors) {
    TBandReading r;
    r.Colors = colors;
    std::array<TBandColor, 7> c{};
    const int n = static_cast<int>(colors.size());
    for (int i = 0; i < n && i < 6; ++i)
        c[static_cast<size_t>(i + 1)] = colors[static_cast<size_t>(i)];
    const TBandResult result = DecodeBands(n, c.data());
    double unitOhms = 1;
    for (size_t u = 0; u < OhmUnits.size(); ++u)
        if (result.ValueUnit == UnitSymbol(u)) unitOhms = OhmUnits[u].Ohms;
    r.Ohms = result.Value * unitOhms;
    r.TolerancePercent = result.Tolerance;
    r.TempCoefficient = result.TempCoefficient;
    return r;
}
