#include "photo/core/BodyFinder.h"
#include "SyntheticResistor.h"
#include "photo/core/StandingParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace BandReader;

struct FindCase {
    const char* what;
    TSyntheticScene scene;
    // A glare spot drawn beside the body (AddGlareSpot): the body to judge is
    // then the one looked for past the glare, not the first one found.
    bool glareSpot = false;
};

template <class F> TSyntheticScene Drawn(F change) {
    TSyntheticScene s;
    s.Colors = {bcYellow, bcViolet, bcRed, bcGold};
    change(s);
    return s;
}

const FindCase kFinds[] = {
    {"plain", Drawn([](auto&) {})},
    {"tilted", Drawn([](auto& s) {
         s.AngleDegrees = 35;
         s.Height = 480;
     })},
    {"upright", Drawn([](auto& s) {
         s.AngleDegrees = 90;
         s.Width = 400;
         s.Height = 640;
     })},
    {"small", Drawn([](auto& s) {
         s.BodyLength = 60;
         s.Width = 150;
         s.Height = 100;
     })},
    {"blurred", Drawn([](auto& s) {
         s.BodyLength = 500;
         s.Width = 900;
         s.Height = 500;
         s.Blur = 3;
     })},
    {"blue body, dark background, warm light", Drawn([](auto& s) {
         s.BlueBody = true;
         s.Background = qRgb(50, 55, 52);
         s.Kelvin = 3000;
     })},
    // The black band cuts the body's outline against the background in two.
    {"cut in two by a black band", Drawn([](auto& s) {
         s.Colors = {bcGray, bcRed, bcBlack, bcGold};
         s.Background = qRgb(60, 66, 62);
         s.AngleDegrees = 69;
         s.BodyLength = 320;
         s.Width = 760;
         s.Height = 560;
         s.Noise = 5;
     })},
    {"glare spot beside the body", Drawn([](auto& s) {
         s.Background = qRgb(168, 184, 214);
         s.AngleDegrees = 15;
         s.BodyLength = 120;
     }),
     true},
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.what;
}

class FindsBody : public ::testing::TestWithParam<FindCase> {};

// The body found lies along the drawn one: its axis turned by a few degrees
// at most and running through the body's middle, reaching past both ends of
// the body (the profile finds where its colour ends) by less than half its
// length, and about as wide as drawn.
TEST_P(FindsBody, AlongTheDrawnAxis) {
    const TSyntheticScene& scene = GetParam().scene;
    QImage picture = RenderResistor(scene);
    if (GetParam().glareSpot) AddGlareSpot(picture, scene, 0.35);
    const TFoundBodies found = FindBodies(ViewOf(picture));
    const std::optional<TBody>& chosen = GetParam().glareSpot ? found.PastGlare : found.Body;
    ASSERT_TRUE(chosen);
    const TBody& body = *chosen;
    EXPECT_TRUE(body.Measured);
    EXPECT_GT(body.Score, 0);
    const TSceneAxis drawn = SceneAxis(scene);
    const QLineF axis(body.From, body.To), want(drawn.X1, drawn.Y1, drawn.X2, drawn.Y2);
    const double turn = std::fmod(std::abs(axis.angleTo(want)), 180.0);
    EXPECT_LT(std::min(turn, 180 - turn), 4);
    const QPointF unit = (body.To - body.From) / axis.length();
    const auto along = [&](QPointF p) {
        const QPointF d = p - body.From;
        return d.x() * unit.x() + d.y() * unit.y();
    };
    const auto across = [&](QPointF p) {
        const QPointF d = p - body.From;
        return std::abs(-d.x() * unit.y() + d.y() * unit.x());
    };
    const QPointF middle = (want.p1() + want.p2()) / 2;
    const double length = scene.BodyLength, radius = 0.18 * length;
    EXPECT_LT(across(middle), 0.15 * radius);
    const double a = along(want.p1()), b = along(want.p2());
    EXPECT_GE(std::min(a, b), -0.02 * length);
    EXPECT_LE(std::max(a, b), axis.length() + 0.02 * length);
    EXPECT_LT(axis.length(), 2 * length);
    EXPECT_GT(body.HalfWidth, 0.7 * radius);
    EXPECT_LT(body.HalfWidth, 1.4 * radius);
    EXPECT_GT(body.Slack, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, FindsBody, ::testing::ValuesIn(kFinds),
                         [](const auto& info) { return CaseName(info.param.what); });

// Where nothing stands out clear of the edges, the frame itself is taken,
// along its longer side, as a guess the profile judges.
TEST(BodyFinder, WholeFrameWhereNothingStandsOut) {
    for (const QSize size : {QSize(400, 300), QSize(200, 500)}) {
        QImage grey(size, QImage::Format_RGB32);
        grey.fill(qRgb(128, 128, 128));
        const TFoundBodies found = FindBodies(ViewOf(grey));
        ASSERT_TRUE(found.Body);
        EXPECT_FALSE(found.Body->Measured);
        EXPECT_EQ(found.Body->Score, 0);
        const TBody frame = WholeFrame(ViewOf(grey));
        EXPECT_EQ(found.Body->From, frame.From);
        EXPECT_EQ(found.Body->To, frame.To);
        EXPECT_FALSE(found.CommonInside);
        EXPECT_FALSE(found.TwoTone);
        const bool wide = size.width() > size.height();
        EXPECT_EQ(frame.From, wide ? QPointF(0, 150) : QPointF(100, 0));
        EXPECT_EQ(frame.To, wide ? QPointF(399, 150) : QPointF(100, 499));
        EXPECT_EQ(frame.HalfWidth, wide ? 150 : 100);
    }
}

// A close-up: the body fills the frame but for a margin of the background,
// so the picture's commonest colour is not the one along its edges.
TEST(BodyFinder, CommonColourInsideTheFrame) {
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(qRgb(232, 232, 228));
    for (int y = 12; y < 188; ++y)
        for (int x = 12; x < 388; ++x)
            picture.setPixel(x, y, qRgb(210, 180, 140));
    EXPECT_TRUE(FindBodies(ViewOf(picture)).CommonInside);
}

// A small picture drawn by hand: background, and what is drawn on it.
TSmallPicture Small(int w, int h) {
    TSmallPicture s;
    s.w = w;
    s.h = h;
    s.lab.assign(static_cast<size_t>(w * h), TLab{90, 0, 0});
    return s;
}
void Fill(TSmallPicture& s, int x0, int y0, int x1, int y1, TLab c = {40, 20, 20}) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            s.lab[static_cast<size_t>(y * s.w + x)] = c;
}
void Disc(TSmallPicture& s, double cx, double cy, double r, TLab c = {40, 20, 20}) {
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < r)
                s.lab[static_cast<size_t>(y * s.w + x)] = c;
}

// A part's core is its thick middle: leads thick enough to outlast the
// erosion still fall away from it, and a part that runs off the picture
// counts the edges it touches.
TEST(BodyFinder, PartsKeepTheirThickCores) {
    TSmallPicture s = Small(120, 60);
    Fill(s, 40, 20, 80, 40); // the body
    Fill(s, 5, 28, 40, 32);  // leads, four pixels thick
    Fill(s, 80, 28, 110, 32);
    Fill(s, 112, 0, 120, 12); // something running off the corner
    const TStandingParts standing = StandingParts(s, {TLab{90, 0, 0}, {}, {}}, 16);
    EXPECT_EQ(standing.mask[static_cast<size_t>(30 * s.w + 10)], 1); // the lead stands out
    ASSERT_EQ(standing.parts.size(), 2u);
    const bool cornerFirst = standing.parts[0].borders > 0;
    const TPart& body = standing.parts[cornerFirst ? 1 : 0];
    const TPart& corner = standing.parts[cornerFirst ? 0 : 1];
    EXPECT_EQ(body.borders, 0);
    EXPECT_GE(body.minX, 40);
    EXPECT_LT(body.maxX, 80);
    EXPECT_GE(body.minY, 20);
    EXPECT_LT(body.maxY, 40);
    EXPECT_EQ(corner.borders, 2);
    // Half the body's twenty pixels, less the one the erosion took, in
    // thirds of a pixel.
    EXPECT_EQ(body.depth, 3 * 9);
}

// A long part is taken for the body before a round one (a glare spot, a
// blob) with more pixels in its core.
TEST(BodyFinder, LongBeforeRound) {
    TSmallPicture s = Small(160, 100);
    Disc(s, 40, 50, 20);
    Fill(s, 90, 46, 140, 54);
    const TStandingParts standing = StandingParts(s, {TLab{90, 0, 0}, {}, {}}, 16);
    ASSERT_EQ(standing.parts.size(), 2u);
    EXPECT_GT(standing.parts[0].pixels.size(), standing.parts[1].pixels.size());
    const std::optional<TBody> body = FindBody(s, {TLab{90, 0, 0}, {}, {}}, 16);
    ASSERT_TRUE(body);
    EXPECT_GT(body->From.x(), 80);
    EXPECT_NEAR(body->From.y(), 50, 1);
    EXPECT_NEAR(body->To.y(), 50, 1);
    EXPECT_NEAR(body->HalfWidth, 4, 1.5);
}

// Where only the bands stand out, the body runs across the row they make;
// a lone stripe, or stripes at right angles, make no row.
TEST(BodyFinder, AcrossARowOfBands) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 4>> stripes;
        bool row;
    } const cases[] = {
        {"three bands", {{60, 35, 66, 65}, {72, 35, 78, 65}, {95, 35, 101, 65}}, true},
        {"a lone stripe", {{72, 35, 78, 65}}, false},
        {"stripes at right angles", {{72, 35, 78, 65}, {90, 47, 120, 53}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSmallPicture s = Small(160, 100);
        for (const auto& [x0, y0, x1, y1] : c.stripes)
            Fill(s, x0, y0, x1, y1);
        std::optional<TBody> across;
        ASSERT_TRUE(FindBody(s, {TLab{90, 0, 0}, {}, {}}, 16, &across));
        ASSERT_EQ(across.has_value(), c.row);
        if (!c.row) continue;
        const double left = std::min(across->From.x(), across->To.x());
        const double right = std::max(across->From.x(), across->To.x());
        EXPECT_LT(left, 60);
        EXPECT_GT(right, 101);
        EXPECT_NEAR(across->From.y(), 50, 1.5);
        EXPECT_NEAR(across->To.y(), 50, 1.5);
        // The bands are as long as the body is thick.
        EXPECT_NEAR(across->HalfWidth, 15, 3);
    }
}

// The background washed out towards white by a lamp's spot is still the
// background where glare is looked past, and only then.
TEST(BodyFinder, GlareLookedPast) {
    const TLab panel{74, -2, -14};
    const TBackground plain{panel, {}, {}}, glare = PastGlare(panel);
    const TRgb c = LabToLinear(panel);
    const double t = 0.9;
    const TLab spot = ToLab({c.r * (1 - t) + t, c.g * (1 - t) + t, c.b * (1 - t) + t});
    EXPECT_GT(OffBackground(spot, plain), 16);
    EXPECT_LT(OffBackground(spot, glare), 3);
    // A body darker than the panel is judged against the panel alone.
    const TLab body{50, 20, 30};
    EXPECT_EQ(OffBackground(body, glare), OffBackground(body, plain));
}

// The commonest colours come first, each with its share of the picture;
// the edges' own commonest colour is told apart.
TEST(BodyFinder, CommonAndEdgeColours) {
    TSmallPicture s = Small(40, 20);
    Fill(s, 4, 2, 36, 18, {60, 30, 30});
    const auto colors = CommonColors(s);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_NEAR(colors[0].first.L, 60, 1e-9);
    EXPECT_NEAR(colors[0].second, 32.0 * 16 / 800, 1e-9);
    EXPECT_NEAR(colors[1].first.L, 90, 1e-9);
    EXPECT_NEAR(EdgeBackground(s).L, 90, 1e-9);
}

} // namespace
