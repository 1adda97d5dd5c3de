#pragma once
// Where each band is painted on the resistor drawing: which shaded strip it
// comes from, the slice of that strip for its colour, and where it lands.

#include "bands/core/BandModel.h"

#include <QPoint>
#include <QRect>

enum class TBandStrip { Middle, EndCap }; // `mici` (70 high), `mari` (80 high)

struct TBandSlice {
    TBandStrip strip;
    QRect source;       // in the strip: 20 wide, 67 (middle) or 78 (end cap) high
    QPoint destination; // top-left on the 500 x 300 drawing
};

// Position 1..bandCount of a band count 3..6, colour 1..12.
TBandSlice BandSlice(int bandCount, int position, TBandColor color);
