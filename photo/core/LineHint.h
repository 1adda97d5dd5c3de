#pragma once
// A line dragged along a resistor is a hint, not a measurement: a person may
// start it on the lead or inside the first band, run it a little off the
// axis and stop short. The body it points at is found near it: its two long
// edges, parallel and on either side of the line's middle, give its axis and
// width; where its colour gives way to the background's along that axis,
// its ends.

#include "photo/core/BodyFinder.h"

#include <QLineF>

#include <optional>

namespace BandReader {

// The body `line` was dragged along; none where no body with clear edges
// lies across the line's middle. A line that already runs along the body
// gives the body as drawn (AlongLine).
std::optional<TBody> BodyNearLine(const TPictureView& picture, const QLineF& line);

// The body taken to lie along `line` as drawn.
TBody AlongLine(const QLineF& line);

} // namespace BandReader
