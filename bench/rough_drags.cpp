/*
 * Moves both ends of the body's axis, turns the resulting line about its own middle and stores it
 * in both directions, with nested loops that run through the combinations in a fixed order.
 */
#include "rough_drags.h"

#include <cmath>
#include <numbers>

std::vector<QLineF> RoughDrags(QPointF from, QPointF to, double width) {
    constexpr double kAlong = 0.15, kAcross = 0.30, kTurn = 6 * std::numbers::pi / 180;
    const QPointF axis = to - from;
    const double length = std::hypot(axis.x(), axis.y());
    std::vector<QLineF> lines;
    // Equal points give no direction to divide by, so the list stays empty; the negated test also
    // stops NaN.
    if (!(length > 0)) return lines;
    const QPointF u = axis / length, n(-u.y(), u.x());
    for (int ends = 0; ends < 4; ++ends) {
        // Positive: the end pulled in, short of the body's end.
        const double in1 = (ends & 1) ? kAlong : -kAlong, in2 = (ends & 2) ? kAlong : -kAlong;
        for (const double shift : {-kAcross, kAcross})
            for (const double turn : {-kTurn, kTurn}) {
                const QPointF p1 = from + u * (in1 * length) + n * (shift * width);
                // Inward is against u at this end: with length 100, in2 = 0.15 moves it 15 back
                // towards from.
                const QPointF p2 = to - u * (in2 * length) + n * (shift * width);
                const QPointF mid = (p1 + p2) / 2;
                const double c = std::cos(turn), s = std::sin(turn);
                const auto turned = [&](QPointF p) {
                    const QPointF d = p - mid;
                    return mid + QPointF(c * d.x() - s * d.y(), s * d.x() + c * d.y());
                };
                lines.emplace_back(turned(p1), turned(p2));
                lines.emplace_back(turned(p2), turned(p1));
            }
    }
    return lines;
}
