#include "photo/core/LineHint.h"
#include "SyntheticResistor.h"
#include "photo/core/BandReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

using namespace BandReader;

namespace {

// A line dragged roughly along a drawn body: where it starts and ends along
// the body (0 its first end, 1 its second, past them on the leads), how far
// it is shifted across (a share of the body's width) and turned about its
// middle (degrees).
struct DragCase {
    const char* what;
    double start, end, across, turn;
};

const DragCase kDrags[] = {
    {"from lead to lead", -0.15, 1.15, 0, 0},
    {"starting inside the first band", 0.19, 1.0, 0, 0},
    {"ending short at both ends", 0.15, 0.85, 0, 0},
    {"off the axis across", 0, 1, 0.3, 0},
    {"turned 6 degrees", 0, 1, 0, 6},
    {"inside the first band, off across", 0.19, 1.1, 0.3, 0},
    {"from lead to lead, off across and turned", -0.15, 1.15, -0.3, 6},
    {"on the lead, off across and turned", -0.15, 0.85, 0.3, -6},
    {"short, off across and turned", 0.15, 0.85, -0.3, 6},
    {"short, off across and turned the other way", 0.15, 0.85, 0.3, -6},
    {"backwards, short and turned", 0.85, 0.1, 0.2, 4},
    {"backwards, onto the lead, off across", 1.15, 0.15, -0.3, -6},
};

void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.what;
}

// The renderer draws the body 0.36 of its length wide.
constexpr double kWidth = 0.36;

QLineF Dragged(const TSyntheticScene& scene, const DragCase& c) {
    const TSceneAxis a = SceneAxis(scene);
    const QPointF first(a.X1, a.Y1), along = QPointF(a.X2, a.Y2) - first;
    const QPointF across = QPointF(-along.y(), along.x()) * (kWidth * c.across);
    QPointF p1 = first + along * c.start + across, p2 = first + along * c.end + across;
    const QPointF mid = (p1 + p2) / 2;
    const double t = c.turn * std::numbers::pi / 180, cs = std::cos(t), sn = std::sin(t);
    const auto turned = [&](QPointF p) {
        const QPointF d = p - mid;
        return mid + QPointF(cs * d.x() - sn * d.y(), sn * d.x() + cs * d.y());
    };
    return {turned(p1), turned(p2)};
}

// Six bands on a beige body, the outer ones near its ends, on a light blue
// panel; five on a blue body, blurred, on a dark surface.
TSyntheticScene Beige() {
    TSyntheticScene s;
    s.Colors = {bcOrange, bcWhite, bcBlack, bcBrown, bcBrown, bcRed};
    s.AngleDegrees = 20;
    s.Background = qRgb(200, 214, 226);
    return s;
}

TSyntheticScene Blue() {
    TSyntheticScene s;
    s.Colors = {bcBrown, bcBlack, bcBlack, bcBrown, bcBrown};
    s.BlueBody = true;
    s.Reversed = true;
    s.AngleDegrees = -30;
    s.Height = 480;
    s.Blur = 1.5;
    s.Background = qRgb(60, 66, 62);
    return s;
}

// A small body with a highlight along it and a glare spot beside it.
TSyntheticScene Small() {
    TSyntheticScene s;
    s.Colors = {bcGreen, bcBlue, bcBlack, bcRed, bcBrown};
    s.BodyLength = 110;
    s.Width = 240;
    s.Height = 180;
    s.AngleDegrees = 35;
    s.Glare = true;
    return s;
}

class RoughDrag : public ::testing::TestWithParam<DragCase> {};

// Read along a rough drag, each body gives its drawn bands first.
TEST_P(RoughDrag, ReadsTheBodyItPointsAt) {
    for (const TSyntheticScene& scene : {Beige(), Blue(), Small()}) {
        SCOPED_TRACE(BandNames(scene.Colors));
        const TBandReadResult r = ReadBands(RenderResistor(scene), Dragged(scene, GetParam()));
        ASSERT_FALSE(r.Readings.empty());
        EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(scene.Colors));
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, RoughDrag, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return CaseName(info.param.what); });

// The body found near a rough drag lies along the drawn axis, its ends a
// little past the drawn ones (the reader trims them) and its width no more
// than the drawn one; a line already along the axis is taken as drawn.
TEST(LineHint, FindsTheAxisNearADrag) {
    const TSyntheticScene scene = Beige();
    const TPictureView view = ViewOf(RenderResistor(scene));
    const TSceneAxis a = SceneAxis(scene);
    const QLineF axis(a.X1, a.Y1, a.X2, a.Y2);
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(c.what);
        const QLineF drag = Dragged(scene, c);
        const std::optional<TBody> body = BodyNearLine(view, drag);
        ASSERT_TRUE(body);
        // Found in the drag's direction, along the drawn axis.
        const QLineF found =
            c.start < c.end ? QLineF(body->From, body->To) : QLineF(body->To, body->From);
        const QLineF u = found.unitVector(), v = axis.unitVector();
        EXPECT_GT(u.dx() * v.dx() + u.dy() * v.dy(), std::cos(2 * std::numbers::pi / 180));
        EXPECT_LT(QLineF(found.p1(), axis.p1()).length(), 0.12 * scene.BodyLength);
        EXPECT_LT(QLineF(found.p2(), axis.p2()).length(), 0.12 * scene.BodyLength);
        EXPECT_LE(body->HalfWidth, 0.5 * kWidth * scene.BodyLength + 2);
    }
    const std::optional<TBody> along = BodyNearLine(view, axis);
    ASSERT_TRUE(along);
    EXPECT_EQ(along->From, axis.p1());
    EXPECT_EQ(along->To, axis.p2());
}

// Nothing with edges near the line: no body, whatever the line.
TEST(LineHint, NoBodyOnAPlainSurface) {
    QImage grey(400, 300, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    EXPECT_FALSE(BodyNearLine(ViewOf(grey), QLineF(50, 150, 350, 150)));
    EXPECT_FALSE(BodyNearLine(ViewOf(grey), QLineF(10, 10, 11, 10)));
}

} // namespace
