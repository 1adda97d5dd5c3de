#include "photo/core/Light.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace BandReader;

// A light from warm to cool (`warmth` in log red over green, blue going down
// 1.6 times as fast) of brightness `level`, tinted by `green`.
TRgb Lit(const TRgb& c, double warmth, double level = 1, double green = 1) {
    return {c.r * level * std::exp(warmth), c.g * level * green,
            c.b * level * std::exp(-1.6 * warmth)};
}

void ExpectNear(const TLab& x, const TLab& y, double tolerance) {
    EXPECT_NEAR(x.L, y.L, tolerance);
    EXPECT_NEAR(x.a, y.a, tolerance);
    EXPECT_NEAR(x.b, y.b, tolerance);
}

// A body of either colour under any warm, cool, dim or bright light comes
// back to its reference colour, and so does everything else in the photo.
TEST(Light, WarmCoolAndDimLightsAreUndone) {
    for (const TSrgb8 body : {kBeigeBody, kBlueBody})
        for (const double warmth : {-0.5, -0.2, 0.0, 0.3, 0.6})
            for (const double level : {0.4, 1.0, 1.3}) {
                SCOPED_TRACE(testing::Message() << body.r << " " << warmth << " " << level);
                const TRgb reference = SrgbToLinear(body);
                const TRgb gain = LightGain(Lit(reference, warmth, level), reference);
                ExpectNear(Corrected(Lit(reference, warmth, level), gain), ToLab(reference), 1e-6);
                const TRgb band = SrgbToLinear({150, 40, 40});
                ExpectNear(Corrected(Lit(band, warmth, level), gain), ToLab(band), 1e-6);
            }
}

// A body greener than any light makes it is the body's own shade: only a
// little of it is taken for the light, so the bands keep their colours
// rather than turning magenta.
TEST(Light, OnlyALittleGreenOrMagentaIsTakenForLight) {
    const TRgb reference = SrgbToLinear(kBlueBody);
    const TRgb greener = Lit(reference, 0, 1, 2.0);
    const TRgb gain = LightGain(greener, reference);
    const TLab corrected = Corrected(greener, gain), wanted = ToLab(reference);
    EXPECT_LT(corrected.a, wanted.a - 5); // still greener than the reference
    // ... but less so than left alone.
    EXPECT_GT(corrected.a, ToLab(greener).a + 5);
    // A little tint is undone in full.
    const TRgb tinted = Lit(reference, 0.2, 1, 1.1);
    ExpectNear(Corrected(tinted, LightGain(tinted, reference)), wanted, 1e-6);
}

// A blue body in warm light looks grey, much like a beige body in cool light:
// each is explained by a plain light only as the colour it is.
TEST(Light, BodyColourFitsTheLightItWasSeenIn) {
    const TRgb beige = SrgbToLinear(kBeigeBody), blue = SrgbToLinear(kBlueBody);
    for (const double warmth : {0.0, 0.3, 0.6}) {
        SCOPED_TRACE(warmth);
        const TRgb blueWarm = Lit(blue, warmth, 0.7), beigeCool = Lit(beige, -warmth, 1.2);
        EXPECT_LT(LightFits(blueWarm, blue), LightFits(blueWarm, beige));
        EXPECT_LT(LightFits(beigeCool, beige), LightFits(beigeCool, blue));
    }
    EXPECT_NEAR(LightFits(Lit(beige, 0, 0.5), beige), 0, 1e-9); // dimmer is no other light
}

// Glare is clipped a little above white: brighter still changes nothing.
TEST(Light, GlareClippedAboveWhite) {
    const TRgb unit{1, 1, 1};
    const TLab clipped = Corrected({1.2, 1.2, 1.2}, unit);
    ExpectNear(Corrected({5, 3, 2}, unit), clipped, 0);
    EXPECT_GT(clipped.L, 100);
}

} // namespace
