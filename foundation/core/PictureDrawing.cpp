#include "foundation/core/PictureDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

// The x range on a row where a*x + b lies in [lo, hi]; empty when lo > hi.
void Narrow(double a, double b, double lo, double hi, double& left, double& right) {
    if (std::abs(a) < 1e-12) {
        if (b < lo || b > hi) left = 1, right = 0;
        return;
    }
    double x1 = (lo - b) / a, x2 = (hi - b) / a;
    if (x1 > x2) std::swap(x1, x2);
    left = std::max(left, x1);
    right = std::min(right, x2);
}

TPixel Blend(TPixel under, TPixel over, double coverage) {
    const auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * coverage)); };
    return PixelOf(mix(RedOf(under), RedOf(over)), mix(GreenOf(under), GreenOf(over)),
                   mix(BlueOf(under), BlueOf(over)));
}

} // namespace

void DrawLine(TPicture& strip, int firstRow, QPointF from, QPointF to, double width, TPixel color,
              TLineEnds ends) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0) || !(width > 0) || !std::isfinite(length) || strip.IsNull()) return;
    const QPointF along = d / length, across(-along.y(), along.x());
    const double half = width / 2, run = ends == TLineEnds::Square ? half : 0;
    // Each pixel's distance inside the line's rectangle, measured at its
    // centre; the edge pixels are covered in part, one pixel wide.
    const double reach = 0.5;
    // The rows it may touch, kept to the strip's before they become ints.
    const double firstOfStrip = firstRow, lastOfStrip = firstRow + strip.Height() - 1;
    const double top = std::min(from.y(), to.y()) - half - run - 1;
    const double bottom = std::max(from.y(), to.y()) + half + run + 1;
    const int firstY = int(std::floor(std::clamp(top, firstOfStrip, lastOfStrip + 1)));
    const int lastY = int(std::ceil(std::clamp(bottom, firstOfStrip - 1, lastOfStrip)));
    for (int y = firstY; y <= lastY; ++y) {
        const double cy = y + 0.5 - from.y();
        // Along and across the line, each linear in x at this row.
        const double x0 = 0.5 - from.x();
        double left = 0, right = strip.Width() - 1;
        Narrow(along.x(), x0 * along.x() + cy * along.y(), -run - reach, length + run + reach, left,
               right);
        Narrow(across.x(), x0 * across.x() + cy * across.y(), -half - reach, half + reach, left,
               right);
        if (left > right) continue;
        TPixel* row = strip.Row(y - firstRow);
        const int lastX = std::min(strip.Width() - 1, int(std::ceil(right)));
        for (int x = std::max(0, int(std::floor(left))); x <= lastX; ++x) {
            const double cx = x + x0;
            const double t = cx * along.x() + cy * along.y();
            const double n = std::abs(cx * across.x() + cy * across.y());
            const double inside = std::min({half - n, t + run, length + run - t});
            const double coverage = std::clamp(inside + 0.5, 0.0, 1.0);
            if (coverage > 0) row[x] = Blend(row[x], color, coverage);
        }
    }
}
