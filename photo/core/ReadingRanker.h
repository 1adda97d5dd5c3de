#pragma once
// Naming the bands of every cut and ranking the readings: each band's likely
// paints in full and in dimmer light, the bands judged against each other,
// each reading's plausibility and direction, and a confidence for each
// reading from the weight of every cut that reads it.

#include "photo/core/BandCutter.h"
#include "photo/core/BandReading.h"

#include <optional>
#include <vector>

namespace BandReader {

struct TCandidate {
    std::vector<TBandColor> colors; // reading order
    double score = 0;               // a log weight
    int cut = 0;                    // which cut it reads
    bool reversed = false;          // read from the cut's last band
};

// The plausible readings of every cut of a body's bands (samples `span` of
// the profile), each with its best score.
std::vector<TCandidate> NameCuts(const std::vector<TCut>& cuts, TSpan span);

struct TRanking {
    std::vector<TBandReading> readings; // best first, at most five, with confidence
    TCandidate best;                    // the best reading's best candidate
    double topScore = 0;                // the highest score of any candidate
};

// None where there are no candidates.
std::optional<TRanking> Rank(std::vector<TCandidate> candidates);

} // namespace BandReader
