#pragma once
// Reads a resistor's colour bands off a photo: finds the body (or takes a line
// the user drew along it), samples its colours along the axis, judges them
// against the body's own colour in CIELAB, cuts the profile into bands and
// ranks the complete readings by colour evidence and by what is plausible.

#include "foundation/core/Picture.h"
#include "photo/core/BandReading.h"

#include <QLineF>

#include <optional>

// With a line, the body is taken to lie along it; the line may run onto the
// leads. A line that LineNearPicture refuses reads nothing.
TBandReadResult ReadBands(const TPicture& picture, std::optional<QLineF> line = std::nullopt);

// Whether a line can be read along in a picture of `size`: both its ends
// are finite and lie on the picture or no farther off it than its own width
// and height. Farther off there is nothing to read, and the numbers would
// not fit the reader's pixel arithmetic.
bool LineNearPicture(const QLineF& line, QSize size);
