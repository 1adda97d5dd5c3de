// Lines drawn on plain pictures: where they cover, their smoothed edges, and
// the same line whether the picture is drawn whole or a strip at a time.
#include "foundation/core/PictureDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The ink has less red than the paper, so a blend of the two has a red value from 200 to 250; the
// edge check below relies on this.
constexpr TPixel kPaper = PixelOf(250, 250, 250), kInk = PixelOf(200, 0, 100);

TPicture Paper(int width, int height) {
    TPicture p(width, height);
    p.Fill(kPaper);
    return p;
}

struct LineCase {
    const char* what;
    QPointF from, to;
    double width;
    TLineEnds ends;
};

const LineCase kLines[] = {
    {"across", {10, 20.5}, {50, 20.5}, 4, TLineEnds::Flat},
    {"down", {30.5, 5}, {30.5, 35}, 3, TLineEnds::Square},
    {"diagonal", {5, 5}, {55, 38}, 6, TLineEnds::Flat},
    {"off the edge", {-20, 10}, {80, 30}, 5, TLineEnds::Square},
};

TEST(PictureDrawing, CoversTheLineAndNothingPastIt) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        TPicture p = Paper(60, 40);
        DrawLine(p, 0, c.from, c.to, c.width, kInk, c.ends);
        const QPointF d = c.to - c.from;
        const double length = std::hypot(d.x(), d.y());
        const QPointF along = d / length, across(-along.y(), along.x());
        // Square ends reach half the width past both end points, flat ones stop at them.
        const double run = c.ends == TLineEnds::Square ? c.width / 2 : 0;
        int inked = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                const QPointF at = QPointF(x + 0.5, y + 0.5) - c.from;
                const double t = at.x() * along.x() + at.y() * along.y();
                const double n = std::abs(at.x() * across.x() + at.y() * across.y());
                // Signed distance from the pixel's centre to the nearest side of the line's
                // rectangle, negative outside. For "across", 4 wide around y = 20.5, pixel (30,
                // 20) gets 2 and is ink, (30, 18) gets 0 and is a blend, (30, 17) gets -1 and is
                // paper.
                const double inside = std::min({c.width / 2 - n, t + run, length + run - t});
                const TPixel got = p.Pixel(x, y);
                // Whole pixels well inside take the ink, those well outside
                // keep the paper; the one-pixel edge between is a blend.
                if (inside >= 0.5) {
                    EXPECT_EQ(got, kInk) << x << ", " << y;
                } else if (inside <= -0.5) {
                    EXPECT_EQ(got, kPaper) << x << ", " << y;
                } else {
                    EXPECT_LE(RedOf(got), RedOf(kPaper));
                    EXPECT_GE(RedOf(got), RedOf(kInk));
                }
                inked += got == kInk;
            }
        // Without this, a line that missed the picture altogether would pass with nothing but
        // paper checked.
        EXPECT_GT(inked, 0);
    }
}

TEST(PictureDrawing, StripsGetTheRowsTheWholePictureGets) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.what);
        TPicture whole = Paper(60, 40);
        DrawLine(whole, 0, c.from, c.to, c.width, kInk, c.ends);
        for (const int rows : {1, 7, 16}) {
            TPicture strips = Paper(60, 40);
            for (int first = 0; first < 40; first += rows) {
                // The strip has to share its pixels with strips, since the ink drawn into it is
                // looked for there afterwards. At 7 rows the last strip starts at row 35 and asks
                // for two rows more than are left.
                TPicture strip = strips.Rows(first, rows);
                // The line keeps its whole-picture coordinates; first tells DrawLine which picture
                // row the strip's top row is.
                DrawLine(strip, first, c.from, c.to, c.width, kInk, c.ends);
            }
            EXPECT_EQ(strips, whole) << rows;
        }
    }
}

TEST(PictureDrawing, DrawsNothingForALineOfNoLengthWidthOrPlace) {
    // Ordered comparisons with NaN are false, so a check such as length <= 0 does not catch it.
    // The coordinates of "far away" are a different hazard: 1e12 does not fit in a 32-bit int.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const LineCase nothing[] = {
        {"a point", {10, 10}, {10, 10}, 4, TLineEnds::Square},
        {"no width", {10, 10}, {40, 10}, 0, TLineEnds::Flat},
        {"not a number", {nan, 10}, {40, 10}, 4, TLineEnds::Flat},
        {"far away", {1e12, 1e12}, {2e12, 1e12}, 4, TLineEnds::Flat},
    };
    for (const LineCase& c : nothing) {
        SCOPED_TRACE(c.what);
        TPicture p = Paper(60, 40);
        DrawLine(p, 0, c.from, c.to, c.width, kInk, c.ends);
        EXPECT_EQ(p, Paper(60, 40));
    }
}

} // namespace
