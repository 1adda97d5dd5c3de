#include "photo/core/AxisReader.h"
#include "SyntheticResistor.h"

#include <gtest/gtest.h>

#include <QLineF>

namespace {

using namespace BandReader;

TBody AlongScene(const TSyntheticScene& scene) {
    const TSceneAxis a = SceneAxis(scene);
    TBody body;
    body.From = {a.X1, a.Y1};
    body.To = {a.X2, a.Y2};
    body.HalfWidth = 0.18 * scene.BodyLength;
    body.Slack = 0.25 * scene.BodyLength;
    return body;
}

// Along the drawn axis, on a beige and on a blue body in warm light: the
// bands are read in reading order, the body's ends found where it was
// drawn, each band on the axis between them, and the reading's score given.
TEST(AxisReader, ReadsAlongTheAxis) {
    for (const bool blue : {false, true}) {
        SCOPED_TRACE(blue ? "blue" : "beige");
        TSyntheticScene scene;
        scene.Colors = {bcBrown, bcBlack, bcBlack, bcRed, bcBrown};
        scene.Reversed = true;
        scene.AngleDegrees = -25;
        scene.Height = 480;
        scene.BlueBody = blue;
        scene.Kelvin = 3000;
        const QImage picture = RenderResistor(scene);
        double score = 0;
        const TBandReadResult r = ReadAlong(ViewOf(picture), AlongScene(scene), &score);
        ASSERT_TRUE(r.BodyFound);
        ASSERT_FALSE(r.Readings.empty());
        EXPECT_EQ(BandNames(r.Readings[0].Colors), BandNames(scene.Colors));
        EXPECT_GT(score, -1e3);
        const TSceneAxis a = SceneAxis(scene);
        // Drawn reversed: reading starts at the axis's second end.
        const QLineF found(r.From, r.To);
        EXPECT_LT(QLineF(r.From, QPointF(a.X2, a.Y2)).length(), 0.1 * scene.BodyLength);
        EXPECT_LT(QLineF(r.To, QPointF(a.X1, a.Y1)).length(), 0.1 * scene.BodyLength);
        ASSERT_EQ(r.Bands.size(), scene.Colors.size());
        double previous = 0;
        for (size_t i = 0; i < r.Bands.size(); ++i) {
            EXPECT_EQ(r.Bands[i].Color, scene.Colors[i]);
            const double along = QLineF(r.From, r.Bands[i].Center).length();
            EXPECT_GT(along, previous);
            EXPECT_LT(along, found.length());
            previous = along;
            EXPECT_GT(r.Bands[i].Width, 0.02 * scene.BodyLength);
            EXPECT_LT(r.Bands[i].Width, 0.15 * scene.BodyLength);
        }
        EXPECT_NEAR(r.BodyWidth, 0.36 * scene.BodyLength, 1e-9);
    }
}

// Along a line over nothing but paper, the paper is the colour most of the
// line lies on and stands in for the body, but no band stands off it:
// nothing is read, and the score is the lowest there is.
TEST(AxisReader, NothingAlongEmptyPaper) {
    QImage paper(400, 300, QImage::Format_RGB32);
    paper.fill(qRgb(232, 232, 228));
    TBody line;
    line.From = {50, 150};
    line.To = {350, 150};
    line.HalfWidth = 45;
    double score = 0;
    const TBandReadResult r = ReadAlong(ViewOf(paper), line, &score);
    EXPECT_TRUE(r.Readings.empty());
    EXPECT_EQ(score, -1e18);
}

} // namespace
