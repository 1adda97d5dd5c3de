#pragma once
// What the band reader returns: complete readings of a resistor's bands, each
// with its value as the band model decodes it, and where on the picture the
// body and the bands were found; and how plausible a reading is as a part
// that is sold.

#include "bands/core/BandModel.h"

#include <QPointF>

#include <optional>
#include <vector>

struct TBandReading {
    std::vector<TBandColor> Colors; // reading order
    double Ohms = 0;
    double TolerancePercent = 20;
    int TempCoefficient = 0; // ppm/K, six-band parts only
    double Confidence = 0;   // 0..1
};

struct TFoundBand {
    QPointF Center;   // picture pixels
    double Width = 0; // along the axis, picture pixels
    TBandColor Color = bcNone;
};

struct TBandReadResult {
    bool BodyFound = false;
    // The body's axis, from the end the best reading starts at.
    QPointF From, To;
    double BodyWidth = 0;
    std::vector<TFoundBand> Bands;      // from From to To
    std::vector<TBandReading> Readings; // best first, at most five
};

// How plausible a complete reading is, as a log weight added to the colour
// evidence (0 for the likeliest parts, lower for rarer ones); none when a
// band cannot stand where it is (gold or silver as a digit).
std::optional<double> ReadingPlausibility(const std::vector<TBandColor>& colors);

// A reading's value, tolerance and coefficient as the band model decodes it.
TBandReading DescribeReading(const std::vector<TBandColor>& colors);
