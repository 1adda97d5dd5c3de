#pragma once
// Voltage dividers: the best pairs of R1 (top) and R2 (bottom), each leg one
// or two parts of a set of values, for a ratio R2 / (R1 + R2); exact in the
// finder's sense: no pair left out is closer to the ratio than the worst one
// returned.

#include "seriesparallel/core/Combine.h"

#include <atomic>
#include <vector>

struct TDividerRequest {
    double Ratio = 0.5; // Vout / Vin, between 0 and 1
    double Vin = 1;
    int PartsPerLeg = 1;               // 1 or 2
    double TotalMin = 0, TotalMax = 0; // R1 + R2 within this when TotalMax > 0
    int Top = 10;
    double TolerancePercent = 5;
};

struct TDivider {
    TNetwork R1, R2; // canonical
    double Ratio;
    double ErrorPercent; // of the ratio
    double Vout;
    double Current;           // drawn at Vin, in amperes
    double VoutLow, VoutHigh; // R1 and R2 at opposite edges of their tolerance
    int Parts;
    int DistinctValues;
    double Rank;      // ErrorRank of R2 / R1 against the request it was made for
    double TotalRank; // how far R1 + R2 lies from 10 kΩ, in decades
};

TDivider MakeDivider(TNetwork r1, TNetwork r2, const TDividerRequest& request);

// Closer to the ratio, told by R2 / R1 against the legs' ratio that makes it
// exactly (the logarithm of their ratio, to a part in 10^12), then fewer
// parts, fewer distinct values, a total R1 + R2 nearer 10 kΩ (in decades),
// then the legs' own order.
bool DividerRanksBefore(const TDivider& a, const TDivider& b, double ratio);
// The same for two made for one request, by the ranks they carry.
bool DividerRanksBefore(const TDivider& a, const TDivider& b);

// The best `Top` pairs, best first. Throws std::invalid_argument for a ratio
// outside (0, 1), PartsPerLeg outside 1..2, Top below 1, a Vin outside
// kDividerVolts or a total range that is not one. Empty when cancelled.
std::vector<TDivider> FindDividers(const TPartTable& table, const TDividerRequest& request,
                                   const std::atomic<bool>* cancel = nullptr);
