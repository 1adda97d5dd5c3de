// Pictures with no resistor read nothing: noise, gradients and print taken
// for a body cut into bands too, but their bands do not stand clear of the
// texture of what was taken for the body.
#include "SyntheticResistor.h"
#include "SyntheticSurface.h"
#include "photo/core/BandReader.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct SurfaceCase {
    const char* what;
    TSurface surface;
};

TSurface Surface(TSurface::TKind kind, QRgb tint, double noise, int width = 640, int height = 480,
                 unsigned seed = 1) {
    TSurface s;
    s.Kind = kind;
    s.Tint = tint;
    s.Noise = noise;
    s.Width = width;
    s.Height = height;
    s.Seed = seed;
    return s;
}

using enum TSurface::TKind;

// Each of these read as a resistor before its bands had to stand clear of
// the body's texture.
const SurfaceCase kSurfaces[] = {
    {"beige, noise 12", Surface(Field, qRgb(215, 195, 160), 12)},
    {"beige, noise 12, upright", Surface(Field, qRgb(215, 195, 160), 12, 480, 640, 3)},
    {"beige, noise 25", Surface(Field, qRgb(215, 195, 160), 25)},
    {"grey, noise 30", Surface(Field, qRgb(128, 128, 128), 30)},
    {"light blue, noise 12", Surface(Field, qRgb(110, 150, 205), 12)},
    {"dark, noise 20", Surface(Field, qRgb(50, 45, 40), 20)},
    {"colour noise", Surface(ColourNoise, 0, 0, 1280, 720, 2)},
    {"gradient, noise 20", Surface(Gradient, qRgb(120, 150, 200), 20, 640, 480, 2)},
    {"squared paper, noise 12", Surface(Grid, qRgb(246, 246, 240), 12, 480, 640)},
};

void PrintTo(const SurfaceCase& c, std::ostream* out) {
    *out << c.what;
}

class NoResistor : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(NoResistor, ReadsNothingWholeOrAlongALine) {
    const TSurface& s = GetParam().surface;
    const QImage picture = RenderSurface(s);
    const TBandReadResult whole = ReadBands(picture);
    EXPECT_TRUE(whole.Readings.empty()) << BandNames(whole.Readings[0].Colors);
    EXPECT_TRUE(whole.Bands.empty());
    const TBandReadResult along =
        ReadBands(picture, QLineF(0.3 * s.Width, 0.5 * s.Height, 0.7 * s.Width, 0.52 * s.Height));
    EXPECT_TRUE(along.Readings.empty()) << BandNames(along.Readings[0].Colors);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, NoResistor, ::testing::ValuesIn(kSurfaces),
                         [](const auto& info) { return CaseName(info.param.what); });

// The same noise on a drawn resistor leaves its bands standing clear.
TEST(NoResistor, NoisyResistorStillReads) {
    TSyntheticScene scene;
    scene.Colors = {bcYellow, bcViolet, bcRed, bcGold};
    scene.Noise = 12;
    const TBandReadResult r = ReadBands(RenderResistor(scene));
    ASSERT_FALSE(r.Readings.empty());
    EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(scene.Colors));
}

} // namespace
