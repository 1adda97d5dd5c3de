#pragma once
// Reads a resistor's colour bands off a photo: finds the body (or takes a line
// the user drew along it), samples its colours along the axis, judges them
// against the body's own colour in CIELAB, cuts the profile into bands and
// ranks the complete readings by colour evidence and by what is plausible.

#include "photo/core/BandReading.h"

#include <QImage>
#include <QLineF>

#include <optional>

// `picture` in any format (RGB32 is read directly). With a line, the body is
// taken to lie along it; the line may run onto the leads.
TBandReadResult ReadBands(const QImage& picture, std::optional<QLineF> line = std::nullopt);
