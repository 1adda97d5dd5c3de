#pragma once
// Straight lines drawn on a picture with smoothed edges, a strip of rows at
// a time: enough to mark what was found on a photo without a graphics
// library.

#include "foundation/core/Picture.h"

#include <QPointF>

enum class TLineEnds { Flat, Square }; // Square runs on by half the width

// Draws a line `width` pixels wide from `from` to `to` (pixel centres at
// +0.5) on `strip`, which holds a picture's rows from `firstRow` on.
void DrawLine(TPicture& strip, int firstRow, QPointF from, QPointF to, double width, TPixel color,
              TLineEnds ends = TLineEnds::Flat);
