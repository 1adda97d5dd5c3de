#pragma once
// Reads a resistor's colour bands off a photo: finds the body (or takes a line
// the user drew along it), samples its colours along the axis, judges them
// against the body's own colour in CIELAB, cuts the profile into bands and
// ranks the complete readings by colour evidence and by what is plausible.

#include "bands/core/BandModel.h"

#include <QImage>
#include <QLineF>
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

// `picture` in any format (RGB32 is read directly). With a line, the body is
// taken to lie along it; the line may run onto the leads. A line that
// LineNearPicture refuses reads nothing.
TBandReadResult ReadBands(const QImage& picture, std::optional<QLineF> line = std::nullopt);

// Whether a line can be read along in a picture of `size`: both its ends
// are finite and lie on the picture or no farther off it than its own width
// and height. Farther off there is nothing to read, and the numbers would
// not fit the reader's pixel arithmetic.
bool LineNearPicture(const QLineF& line, QSize size);

// How plausible a complete reading is, as a log weight added to the colour
// evidence (0 for the likeliest parts, lower for rarer ones); none when a
// band cannot stand where it is (gold or silver as a digit).
std::optional<double> ReadingPlausibility(const std::vector<TBandColor>& colors);

// A reading's value, tolerance and coefficient as the band model decodes it.
TBandReading DescribeReading(const std::vector<TBandColor>& colors);
