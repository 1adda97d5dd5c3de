#include "photo/core/BandReader.h"
#include "SyntheticResistor.h"
#include "SyntheticSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

struct SceneCase {
    const char* what;
    TSyntheticScene scene;
};

TSyntheticScene Scene(std::vector<TBandColor> colors) {
    TSyntheticScene s;
    s.Colors = std::move(colors);
    return s;
}

template <class F> TSyntheticScene With(TSyntheticScene s, F change) {
    change(s);
    return s;
}

const std::vector<TBandColor> k4k7{bcYellow, bcViolet, bcRed, bcGold};

QLineF AxisLine(const TSyntheticScene& scene) {
    const TSceneAxis a = SceneAxis(scene);
    return {a.X1, a.Y1, a.X2, a.Y2};
}

// Read whole and along `line`, the picture must give `want` first.
void ExpectReads(const QImage& picture, const QLineF& line, const std::vector<TBandColor>& want) {
    for (const TBandReadResult& r : {ReadBands(picture), ReadBands(picture, line)}) {
        ASSERT_FALSE(r.Readings.empty());
        EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(want));
    }
}

// The scene drawn, each pixel then passed through `recolour` with whether it
// belongs to a band.
template <class F> QImage Recoloured(const TSyntheticScene& scene, F recolour) {
    QImage picture = RenderResistor(scene);
    const QImage plain = RenderResistor(With(scene, [](auto& s) { s.Colors.clear(); }));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            picture.setPixel(x, y, recolour(c, c != plain.pixel(x, y)));
        }
    return picture;
}

// Each scene is read whole and along its axis; both must give the drawn
// bands, in reading order, first.
const SceneCase kScenes[] = {
    {"plain, four bands", Scene(k4k7)},
    {"reversed", With(Scene(k4k7), [](auto& s) { s.Reversed = true; })},
    {"tilted 35 degrees", With(Scene({bcBrown, bcBlack, bcOrange, bcGold}),
                               [](auto& s) {
                                   s.AngleDegrees = 35;
                                   s.Height = 480;
                               })},
    {"upright, reversed", With(Scene({bcRed, bcRed, bcBrown, bcSilver}),
                               [](auto& s) {
                                   s.AngleDegrees = 90;
                                   s.Width = 400;
                                   s.Height = 640;
                                   s.Reversed = true;
                               })},
    {"three bands", Scene({bcBrown, bcBlack, bcRed})},
    // Paints duller than the body's light says: red and brown keep their
    // names.
    {"dull paints",
     With(Scene({bcRed, bcRed, bcBrown, bcGold}), [](auto& s) { s.PaintSaturation = 0.6; })},
    // Both ways round give a value that exists (680 Ω, 18 MΩ): only where
    // the bands sit on the body tells the direction.
    {"three bands, either way a value", Scene({bcBlue, bcGray, bcBrown})},
    {"three bands, either way a value, reversed",
     With(Scene({bcBlue, bcGray, bcBrown}), [](auto& s) { s.Reversed = true; })},
    {"five bands on a blue body", With(Scene({bcBrown, bcBlack, bcBlack, bcBrown, bcBrown}),
                                       [](auto& s) { s.BlueBody = true; })},
    {"six bands", Scene({bcOrange, bcWhite, bcBlack, bcBrown, bcBrown, bcRed})},
    {"small: 60 pixels of body", With(Scene({bcGreen, bcBlue, bcRed, bcGold}),
                                      [](auto& s) {
                                          s.BodyLength = 60;
                                          s.Width = 150;
                                          s.Height = 100;
                                      })},
    // Blurred at a slant, the three digits run into one run at the low cut
    // that alone finds the faint gold band.
    {"small, blurred, slanted: faint gold", With(Scene({bcGreen, bcBlue, bcRed, bcGold}),
                                                 [](auto& s) {
                                                     s.BodyLength = 70;
                                                     s.Width = 114;
                                                     s.Height = 114;
                                                     s.AngleDegrees = -57;
                                                     s.Blur = 1.2;
                                                 })},
    // The first band sits against a rounded end in shade: the profile walks
    // through the shade and the band before it meets the body's colour, and
    // only the shade beyond the band shows the band is on the body.
    {"band against a shaded end", With(Scene({bcBrown, bcBlack, bcRed, bcGold}),
                                       [](auto& s) {
                                           s.Places = {0.155, 0.275, 0.395, 0.74};
                                           s.EndShade = 0.8;
                                           s.Background = qRgb(60, 66, 62);
                                       })},
    // A body the colour of the paper stands out only by its bands, and the
    // part found is one band lying across it; the frame is wider than the
    // upright body is long, so the frame itself is no axis either.
    {"upright body the colour of the background", With(Scene({bcBrown, bcBlack, bcRed, bcGold}),
                                                       [](auto& s) {
                                                           s.Background = qRgb(212, 180, 138);
                                                           s.AngleDegrees = 90;
                                                       })},
    {"large, blurred", With(Scene({bcBrown, bcGray, bcYellow, bcGold}),
                            [](auto& s) {
                                s.BodyLength = 1000;
                                s.Width = 1800;
                                s.Height = 1000;
                                s.Blur = 5;
                            })},
    {"noisy", With(Scene({bcRed, bcViolet, bcBlack, bcGold}), [](auto& s) { s.Noise = 8; })},
    {"warm light, 2700 K", With(Scene(k4k7), [](auto& s) { s.Kelvin = 2700; })},
    // A blue body looks grey under warm light, and taken for beige it would
    // turn every band warmer.
    {"blue body in warm light, 2800 K", With(Scene({bcViolet, bcGray, bcViolet, bcBrown, bcBrown}),
                                             [](auto& s) {
                                                 s.BlueBody = true;
                                                 s.Kelvin = 2800;
                                             })},
    {"cool light, 7500 K",
     With(Scene({bcBlue, bcGray, bcBrown, bcGold}), [](auto& s) { s.Kelvin = 7500; })},
    {"glare", With(Scene({bcOrange, bcOrange, bcBrown, bcGold}), [](auto& s) { s.Glare = true; })},
    // Warm light makes a blue body grey, much like a beige one in cool light.
    {"blue body in warm light", With(Scene({bcBrown, bcRed, bcBrown, bcRed, bcBrown, bcOrange}),
                                     [](auto& s) {
                                         s.BlueBody = true;
                                         s.Kelvin = 2700;
                                     })},
    {"dark background", With(Scene({bcBrown, bcGreen, bcRed, bcGold}),
                             [](auto& s) { s.Background = qRgb(50, 55, 52); })},
    // The black band cuts the body's outline against the background in two.
    {"black band on a dark background", With(Scene({bcGray, bcRed, bcBlack, bcGold}),
                                             [](auto& s) {
                                                 s.Background = qRgb(60, 66, 62);
                                                 s.AngleDegrees = 69;
                                                 s.BodyLength = 320;
                                                 s.Width = 760;
                                                 s.Height = 560;
                                                 s.Noise = 5;
                                             })},
    // Six narrow bands on a blue body, blurred into the body and into each
    // other: a band is judged by its part that stands out most, not dulled
    // by its edges (red and orange kept from brown, grey from black).
    {"six bands, red beside orange, blurred", VariedScene(27)},
    {"six bands, orange beside yellow, glare", VariedScene(75)},
    {"six bands, grey between oranges", VariedScene(99)},
    // What stands out of the body in one piece is only a part of it (noise
    // cuts holes through its outline): the rest is found along its axis.
    {"body found in part, six bands", VariedScene(579)},
    {"body found in part, three bands", VariedScene(548)},
    // A part a few percent of the frame across is a few pixels of the small
    // copy the body is first looked for in.
    {"small part in a large frame", With(Scene({bcBrown, bcGreen, bcRed, bcGold}),
                                         [](auto& s) {
                                             s.BodyLength = 55;
                                             s.Width = 1220;
                                             s.Height = 810;
                                             s.CenterX = 0.35;
                                             s.CenterY = 0.6;
                                             s.AngleDegrees = 20;
                                         })},
    // What lies around the part on the bench: its shadow on paper, squared
    // paper, a schematic's wires, wood.
    {"shadow on white paper", With(Scene({bcYellow, bcViolet, bcOrange, bcGold}),
                                   [](auto& s) {
                                       s.Background = qRgb(244, 243, 238);
                                       s.Shadow = 18;
                                       s.Blur = 1;
                                   })},
    {"squared paper", With(Scene({bcRed, bcRed, bcOrange, bcGold}),
                           [](auto& s) {
                               s.Background = qRgb(240, 240, 234);
                               s.GridPitch = 36;
                               s.GridAngle = 10;
                               s.GridColor = qRgb(120, 150, 200);
                           })},
    {"a schematic's wire under it", With(Scene({bcBrown, bcBlack, bcYellow, bcGold}),
                                         [](auto& s) {
                                             s.Background = qRgb(240, 240, 234);
                                             s.GridPitch = 210;
                                             s.GridAngle = 33;
                                         })},
    {"wood", With(Scene({bcOrange, bcWhite, bcBrown, bcGold}),
                  [](auto& s) {
                      s.Surface = RenderSurface({.Kind = TSurface::TKind::Wood,
                                                 .Width = s.Width,
                                                 .Height = s.Height,
                                                 .Tint = qRgb(170, 130, 90),
                                                 .Noise = 6});
                  })},
};

void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.what;
}

class ReadsScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ReadsScene, WholePictureAndAlongTheAxis) {
    const TSyntheticScene& scene = GetParam().scene;
    const QImage picture = RenderResistor(scene);
    const TSceneAxis axis = SceneAxis(scene);
    const TBandReadResult whole = ReadBands(picture);
    const TBandReadResult along = ReadBands(picture, QLineF(axis.X1, axis.Y1, axis.X2, axis.Y2));
    for (const TBandReadResult* r : {&whole, &along}) {
        ASSERT_TRUE(r->BodyFound);
        ASSERT_FALSE(r->Readings.empty());
        EXPECT_EQ(BandNames(r->Readings[0].Colors), BandNames(scene.Colors));
        EXPECT_GT(r->Readings[0].Confidence, 0.3);
        EXPECT_LE(r->Readings.size(), 5u);
        for (size_t i = 1; i < r->Readings.size(); ++i)
            EXPECT_LE(r->Readings[i].Confidence, r->Readings[i - 1].Confidence);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReadsScene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return CaseName(info.param.what); });

// The body is found where it was drawn, its ends given from the end the
// reading starts at, and the bands sit on it in reading order.
TEST(BandReader, PlacesBodyAndBandsInReadingOrder) {
    TSyntheticScene scene = Scene(k4k7);
    scene.AngleDegrees = 20;
    scene.Reversed = true;
    const TBandReadResult r = ReadBands(RenderResistor(scene));
    ASSERT_FALSE(r.Readings.empty());
    const TSceneAxis axis = SceneAxis(scene);
    // Drawn reversed: reading starts at the axis' second end.
    const QPointF start(axis.X2, axis.Y2), end(axis.X1, axis.Y1);
    EXPECT_LT(QLineF(r.From, start).length(), 0.15 * scene.BodyLength);
    EXPECT_LT(QLineF(r.To, end).length(), 0.15 * scene.BodyLength);
    ASSERT_EQ(r.Bands.size(), 4u);
    double previous = -1;
    for (size_t i = 0; i < r.Bands.size(); ++i) {
        EXPECT_EQ(r.Bands[i].Color, scene.Colors[i]);
        const double fromStart = QLineF(start, r.Bands[i].Center).length();
        EXPECT_GT(fromStart, previous);
        previous = fromStart;
    }
}

TEST(BandReader, ReadsNothingWithoutAResistor) {
    QImage grey(400, 300, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    EXPECT_TRUE(ReadBands(grey).Readings.empty());
    EXPECT_TRUE(ReadBands(grey, QLineF(50, 150, 350, 150)).Readings.empty());
    // A plain body with no bands on it.
    EXPECT_TRUE(ReadBands(RenderResistor(Scene({}))).Readings.empty());
    // Too small or empty pictures, and a line of no length.
    EXPECT_TRUE(ReadBands(QImage()).Readings.empty());
    EXPECT_TRUE(ReadBands(QImage(2, 2, QImage::Format_RGB32)).Readings.empty());
    EXPECT_TRUE(ReadBands(grey, QLineF(10, 10, 10, 10)).Readings.empty());
}

// A close-up whose body fills the frame, its glare streak the only thing that
// stands apart from the rest, is read across the whole frame.
TEST(BandReader, TightCropOfTheBody) {
    TSyntheticScene scene = Scene({bcRed, bcViolet, bcOrange, bcGold});
    scene.Width = 800;
    scene.Height = 400;
    scene.BodyLength = 600;
    scene.Glare = true;
    const double radius = 0.18 * scene.BodyLength;
    const QImage crop =
        RenderResistor(scene).copy(QRectF(400 - 0.45 * scene.BodyLength, 200 - 0.8 * radius,
                                          0.9 * scene.BodyLength, 1.6 * radius)
                                       .toRect());
    const TBandReadResult r = ReadBands(crop);
    ASSERT_FALSE(r.Readings.empty());
    EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(scene.Colors));
}

// A line drawn past the body's ends, onto the leads, reads the body alone.
TEST(BandReader, LineOntoTheLeads) {
    const TSyntheticScene scene = Scene(k4k7);
    const TSceneAxis a = SceneAxis(scene);
    const double dx = (a.X2 - a.X1) * 0.3;
    const TBandReadResult r =
        ReadBands(RenderResistor(scene), QLineF(a.X1 - dx, a.Y1, a.X2 + dx, a.Y2));
    ASSERT_FALSE(r.Readings.empty());
    EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(k4k7));
}

// Caps turned away from the light: rings near the body's ends drawn darker,
// in its own hue, are not bands.
TEST(BandReader, ShadedCapsAreNotBands) {
    const TSyntheticScene scene = Scene({bcBrown, bcBlack, bcBlack, bcGold});
    QImage picture = RenderResistor(scene);
    const TSceneAxis a = SceneAxis(scene);
    // A dark ring near each end, the tip beyond it lit again.
    const double tip = 0.04 * scene.BodyLength, ring = 0.14 * scene.BodyLength;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool atEnd =
                (x >= a.X1 + tip && x < a.X1 + ring) || (x > a.X2 - ring && x <= a.X2 - tip);
            const QRgb c = picture.pixel(x, y);
            if (!atEnd || qRed(c) - qBlue(c) < 30) continue; // the body only
            picture.setPixel(x, y, qRgb(qRed(c) * 7 / 10, qGreen(c) * 7 / 10, qBlue(c) * 7 / 10));
        }
    ExpectReads(picture, AxisLine(scene), scene.Colors);
}

// In a dim photo, glare blown out to white covers one end cap right beyond
// the first band: the band is still on the body, not where it ends.
TEST(BandReader, BandBesideGlareOnTheCap) {
    TSyntheticScene scene = Scene({bcBlue, bcGray, bcOrange, bcGold});
    scene.Places = {0.12, 0.3, 0.44, 0.74};
    QImage picture = RenderResistor(scene);
    const TSceneAxis a = SceneAxis(scene);
    const double length = scene.BodyLength;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double dx = x - a.X1, dy = y - a.Y1;
            const QRgb c = picture.pixel(x, y);
            const bool glare =
                dx < 0.08 * length && std::hypot(dx - 0.02 * length, dy) < 0.12 * length;
            picture.setPixel(x, y,
                             glare ? qRgb(250, 250, 250)
                                   : qRgb(qRed(c) * 7 / 10, qGreen(c) * 7 / 10, qBlue(c) * 7 / 10));
        }
    ExpectReads(picture, AxisLine(scene), scene.Colors);
}

// A small, near-white body on white paper stands out from it only by its
// bands; it is still found and read.
TEST(BandReader, PaleBodyOnWhitePaper) {
    TSyntheticScene scene = Scene({bcBlue, bcGray, bcRed, bcGold});
    scene.Background = qRgb(255, 255, 255);
    scene.BodyLength = 90;
    scene.AngleDegrees = -40;
    const QImage picture = Recoloured(scene, [](QRgb c, bool band) {
        // The body only: not a band, not the background or the leads.
        if (band || qRed(c) - qBlue(c) < 30) return c;
        const auto pale = [](int v) { return 255 - (255 - v) * 4 / 10; };
        return qRgb(pale(qRed(c)), pale(qGreen(c)), pale(qBlue(c)));
    });
    const TBandReadResult r = ReadBands(picture);
    ASSERT_FALSE(r.Readings.empty());
    EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(scene.Colors));
    const TSceneAxis a = SceneAxis(scene);
    EXPECT_LT(QLineF(r.From, QPointF(a.X1, a.Y1)).length(), 0.2 * scene.BodyLength);
    EXPECT_LT(QLineF(r.To, QPointF(a.X2, a.Y2)).length(), 0.2 * scene.BodyLength);
}

// Bands that all come out darker than the paints, as on a body lighter than
// most or in deep shade: judged against each other, the band lighter than
// the browns is grey, not black, a gold band as dark as the rest is still
// gold, not brown, and a red darkened and dulled towards the brown paint is
// still red beside the darker browns.
TEST(BandReader, BandsAllDarkerThanThePaints) {
    const struct {
        std::vector<TBandColor> colors;
        int percent; // of the drawn band's light
        bool blueBody = false;
    } cases[] = {
        {{bcBrown, bcGray, bcBrown, bcGold}, 60},
        {{bcGray, bcRed, bcBlack, bcGold}, 45},
        {{bcBrown, bcBlack, bcBlack, bcRed, bcBrown}, 60, true},
        {{bcBrown, bcBlack, bcBlack, bcRed, bcBrown}, 42, true},
        {{bcBrown, bcBlack, bcBlack, bcRed, bcBrown}, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(BandNames(c.colors) + ", " + std::to_string(c.percent) + " %");
        TSyntheticScene scene = Scene(c.colors);
        scene.BlueBody = c.blueBody;
        const QImage picture = Recoloured(scene, [&](QRgb p, bool band) {
            if (!band) return p;
            const auto dark = [&](int v) { return v * c.percent / 100; };
            return qRgb(dark(qRed(p)), dark(qGreen(p)), dark(qBlue(p)));
        });
        ExpectReads(picture, AxisLine(scene), scene.Colors);
    }
}

// A blue body of a greener shade than most, with less red in it: the light
// correction takes from the body only what a light can do, so the bands'
// red is not blown up with the body's (brown stays brown beside red).
TEST(BandReader, BlueBodyOfAnotherShade) {
    TSyntheticScene scene = Scene({bcBrown, bcBlack, bcBlack, bcRed, bcBrown});
    scene.BlueBody = true;
    const QImage picture = Recoloured(scene, [](QRgb c, bool band) {
        // The body only: not a band, not the background or the leads.
        if (band || qBlue(c) - qRed(c) < 30) return c;
        return qRgb(qRed(c) * 45 / 100, qGreen(c), qBlue(c) * 67 / 100);
    });
    ExpectReads(picture, AxisLine(scene), scene.Colors);
}

// A lamp seen through a back-lit panel: a spot washed out to white on the
// panel, as large as the small body beside it, its halo running into the
// body's side near one end. The spot is the panel in more light, not part
// of the body, and must not turn the body's axis.
TEST(BandReader, GlareSpotBesideTheBody) {
    const struct {
        std::vector<TBandColor> colors;
        double along; // the spot's centre, fractions of the body from its middle
    } cases[] = {
        {{bcBlue, bcGray, bcOrange, bcGold}, 0.35},
        {{bcOrange, bcOrange, bcBlack, bcGold}, -0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(BandNames(c.colors));
        TSyntheticScene scene = Scene(c.colors);
        scene.Background = qRgb(168, 184, 214);
        scene.AngleDegrees = 15;
        scene.BodyLength = 120;
        QImage picture = RenderResistor(scene);
        AddGlareSpot(picture, scene, c.along);
        const TBandReadResult r = ReadBands(picture);
        ASSERT_FALSE(r.Readings.empty());
        EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(c.colors));
    }
}

// A part on a metal sheet under a lamp: a broad lit stripe through the
// picture, shade (the commonest colour) above and below it, and a lit patch
// brushed with darker streaks clear of the edges. The leads are coated in
// the body's colour and the caps turn away from the light. The lit stripe
// is background as much as the shade; the streaked patch is no body, and
// the leads are no part of it.
TEST(BandReader, BodyOnMetalInLightAndShade) {
    TSyntheticScene scene = Scene(k4k7);
    scene.EndShade = 0.6;
    scene.Background = qRgb(1, 2, 3); // a marker, recoloured below
    QImage picture = RenderResistor(scene);
    const QRgb shade = qRgb(70, 38, 30), lit = qRgb(200, 120, 100), streak = qRgb(140, 80, 66);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // The leads, thickly coated near the body.
            const bool coat = std::abs(y - 200) < 14 && std::abs(x - 320) < 220;
            if (p == qRgb(168, 168, 172) || (coat && p == scene.Background)) {
                picture.setPixel(x, y, qRgb(210, 180, 140));
                continue;
            }
            if (p != scene.Background) continue;
            const bool patch = x >= 40 && x < 160 && y >= 330 && y < 380;
            const bool streaked = patch && x >= 60 && (x - 60) % 25 < 7;
            const bool stripe = y >= 110 && y < 300;
            picture.setPixel(x, y, streaked ? streak : patch || stripe ? lit : shade);
        }
    const TBandReadResult r = ReadBands(picture);
    ASSERT_FALSE(r.Readings.empty());
    EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(k4k7));
    const TSceneAxis a = SceneAxis(scene);
    EXPECT_LT(QLineF(r.From, QPointF(a.X1, a.Y1)).length(), 0.15 * scene.BodyLength);
    EXPECT_LT(QLineF(r.To, QPointF(a.X2, a.Y2)).length(), 0.15 * scene.BodyLength);
}

// A red band seen dark and dull measures nearer the brown paint than the
// red one, but its hue stays well apart from the brown bands beside it.
// Flat colours as measured on such a photo, on a body that needs no light
// correction.
TEST(BandReader, RedToldFromBrownsOfTheSamePhotoByHue) {
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(qRgb(232, 232, 228));
    const int left = 170, right = 470, top = 150, bottom = 250;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            picture.setPixel(x, y, qRgb(210, 180, 140));
    struct Band {
        double place;
        QRgb color;
    };
    const Band bands[] = {{0.18, qRgb(136, 83, 63)},
                          {0.31, qRgb(82, 78, 71)},
                          {0.44, qRgb(31, 37, 36)},
                          {0.57, qRgb(124, 45, 52)},
                          {0.82, qRgb(159, 105, 83)}};
    for (const Band& b : bands) {
        const int from = left + static_cast<int>((b.place - 0.035) * (right - left));
        for (int y = top; y < bottom; ++y)
            for (int x = from; x < from + 21; ++x)
                picture.setPixel(x, y, b.color);
    }
    ExpectReads(picture, QLineF(left, 200, right, 200),
                {bcBrown, bcBlack, bcBlack, bcRed, bcBrown});
}

} // namespace

namespace {

// A line with an end not finite, or farther off the picture than its own
// size, reads nothing (and allocates nothing for its length); one that runs a
// little past the picture's edge is read.
TEST(BandReader, LinesFarOffThePictureReadNothing) {
    const TSyntheticScene scene = Scene(k4k7);
    const QImage picture = RenderResistor(scene);
    const double w = picture.width(), h = picture.height();
    const QLineF axis = AxisLine(scene);
    const double nan = std::nan(""), inf = HUGE_VAL;
    const QLineF refused[] = {
        {nan, axis.y1(), axis.x2(), axis.y2()},
        {axis.x1(), axis.y1(), inf, axis.y2()},
        {1e308, 1e308, -1e308, -1e308},
        {axis.x1(), axis.y1(), 3 * w, axis.y2()},
        {-2 * w, 0, -1.5 * w, h},
    };
    for (const QLineF& line : refused) {
        SCOPED_TRACE(testing::Message()
                     << line.x1() << ',' << line.y1() << ',' << line.x2() << ',' << line.y2());
        EXPECT_FALSE(LineNearPicture(line, picture.size()));
        EXPECT_TRUE(ReadBands(picture, line).Readings.empty());
    }
    const QLineF pastTheEdge(-0.5 * w, axis.y1(), 1.5 * w, axis.y2());
    EXPECT_TRUE(LineNearPicture(pastTheEdge, picture.size()));
    EXPECT_TRUE(LineNearPicture(axis, picture.size()));
}

} // namespace
