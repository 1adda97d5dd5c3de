#include "photo/core/Paints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace BandReader;

TBandColor Likeliest(const TPaintOdds& odds) {
    return static_cast<TBandColor>(std::max_element(odds.begin(), odds.end()) - odds.begin());
}

// Each paint, seen as it is, is its own likeliest colour, and its odds over
// all paints sum to one.
TEST(Paints, EachPaintIsItsOwnLikeliest) {
    for (const TPaint& paint : kPaints) {
        SCOPED_TRACE(paint.color);
        EXPECT_EQ(&PaintOf(paint.color), &paint.lab);
        const TPaintOdds odds = PaintOdds(paint.lab);
        EXPECT_EQ(Likeliest(odds), paint.color);
        double sum = 0;
        for (TBandColor c = bcBlack; c <= bcSilver; ++c)
            sum += std::exp(odds[static_cast<size_t>(c)]);
        EXPECT_NEAR(sum, 1, 1e-9);
        EXPECT_LT(odds[0], -1e8); // no colour is never a band's
    }
}

// A paint in dimmer light is likelier at that exposure, and looks it: darker
// by the cube root of the light, its saturation kept.
TEST(Paints, DimmerLight) {
    const TLab red = PaintOf(bcRed);
    const TLab dim = Exposed(red, 0.8);
    EXPECT_DOUBLE_EQ(dim.L, 0.8 * (red.L + 16) - 16);
    EXPECT_DOUBLE_EQ(dim.a / dim.b, red.a / red.b);
    const TPaintOdds full = PaintOdds(dim), dimmed = PaintOdds(dim, 0.8);
    EXPECT_GT(dimmed[bcRed], full[bcRed]);
    EXPECT_EQ(Likeliest(dimmed), bcRed);
}

// A mark far from every paint (a glint, a vivid green no band is painted in)
// is less likely a band at all: its best odds fall below a paint's.
TEST(Paints, MarksUnlikeEveryPaintLoseEvidence) {
    const TPaintOdds paint = PaintOdds(PaintOf(bcGreen));
    const TPaintOdds vivid = PaintOdds({88, -86, 83});
    EXPECT_LT(*std::max_element(vivid.begin(), vivid.end()),
              *std::max_element(paint.begin(), paint.end()) - 5);
    // Near a paint, within the spread of printed bands, nothing is lost.
    const TPaintOdds near = PaintOdds({PaintOf(bcGreen).L + 5, PaintOf(bcGreen).a + 6, 5});
    double sum = 0;
    for (TBandColor c = bcBlack; c <= bcSilver; ++c)
        sum += std::exp(near[static_cast<size_t>(c)]);
    EXPECT_NEAR(sum, 1, 1e-9);
}

} // namespace
