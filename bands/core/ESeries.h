#pragma once
// The standard resistor values of IEC 60063 (E6 to E192), one decade each,
// and the nearest standard value of a decoded band set in every series.

#include "bands/core/BandModel.h"

#include <QString>

#include <array>
#include <span>

enum TESeries { esE6, esE12, esE24, esE48, esE96, esE192 };
constexpr int kSeriesCount = 6;

// The published entries of one decade, ascending: 10..91 for E6 to E24,
// 100..988 for E48 to E192.
std::span<const int> SeriesTable(TESeries series);

// The entry nearest to `target`; of two at equal distance the smaller wins.
// The search never leaves the decade: a target outside it gets the first or
// the last entry.
int NearestSeriesValue(std::span<const int> table, double target);

// The nearest value of each series (E6 first) as text ("4.64 kΩ"), for a
// complete set of bands; `colors` holds positions 1..bandCount at indices
// 1..bandCount.
std::array<QString, kSeriesCount> StandardValueTexts(int bandCount, const TBandColor* colors);
