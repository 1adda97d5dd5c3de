#pragma once
// How the Picture Analyzer speaks of a reading: a line for the readings
// menu, the photo view's description, whether the reader was unsure, and
// from which end of the body the bands it found are numbered.

#include "photo/core/BandReading.h"

#include <QString>

#include <vector>

// The page calls a reading unsure below this confidence. Over 497 real
// photos of six sources, best readings near 0.6 were wrong about one time in
// three, and more often the lower they stood (two in five near 0.55, half
// near 0.5). Measured anew whenever the reader's confidence changes.
inline constexpr double kUnsureBelow = 0.6;

// "Red Red Brown Gold — 220 Ω 5 % (58 %)"; six bands add the coefficient.
QString ReadingMenuText(const TBandReading& reading);
// "Read: Red Red Brown Gold, 220 Ω 5 %, 58 %".
QString ReadingDescription(const TBandReading& reading);

bool ReadingUnsure(const TBandReadResult& read);

// Whether `colors` read the found bands from the last one: the reading is
// those bands backwards and not forwards.
bool ReadsFromLastBand(const std::vector<TFoundBand>& bands, const std::vector<TBandColor>& colors);
