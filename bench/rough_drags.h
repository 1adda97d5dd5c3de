#pragma once
// Lines a person might drag along a resistor's body, made from where the body
// lies: each end moved along the axis by 15 % of the body's length (onto the
// lead or short of the end), the line shifted across by 30 % of the body's
// width and turned by 6 degrees about its middle. Every combination of those
// extremes, each dragged both ways: the same 32 lines on every run.

#include <QLineF>

#include <vector>

std::vector<QLineF> RoughDrags(QPointF from, QPointF to, double width);
