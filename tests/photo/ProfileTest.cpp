#include "photo/core/Profile.h"
#include "photo/core/Light.h"
#include "tests/photo/ImagePictures.h"

#include <gtest/gtest.h>

namespace {

using namespace BandReader;

constexpr QRgb kPaper = qRgb(232, 232, 228), kBeige = qRgb(210, 180, 140);

TLab LabOf(QRgb c) {
    return ToLab(ToLinear({qRed(c), qGreen(c), qBlue(c)}));
}

// A flat beige body from x 170 to 470 and y 150 to 250 on paper, with two
// bands: red 250-270, blue 350-370.
QImage FlatBody() {
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(kPaper);
    for (int y = 150; y < 250; ++y)
        for (int x = 170; x < 470; ++x)
            picture.setPixel(x, y,
                             x >= 250 && x < 270   ? qRgb(200, 40, 40)
                             : x >= 350 && x < 370 ? qRgb(40, 60, 180)
                                                   : kBeige);
    return picture;
}

// Along the axis and past its ends by its slack, about a sample a pixel:
// each sample's colour is the picture's where the profile says it lies.
TEST(Profile, SamplesAlongTheAxisAndPastItsEnds) {
    const QImage picture = FlatBody();
    TBody axis;
    axis.From = {200, 200};
    axis.To = {440, 200};
    axis.HalfWidth = 50;
    axis.Slack = 60;
    const TProfile p = SampleProfile(ViewOf(picture), axis);
    EXPECT_DOUBLE_EQ(p.step, 1);
    EXPECT_EQ(p.extra, 60);
    ASSERT_EQ(p.samples.size(), 240u + 2 * 60);
    EXPECT_EQ(p.from, QPointF(140, 200));
    EXPECT_EQ(p.unit, QPointF(1, 0));
    const TLab paper = LabOf(kPaper), beige = LabOf(kBeige);
    const TLab red = LabOf(qRgb(200, 40, 40)), blue = LabOf(qRgb(40, 60, 180));
    for (size_t i = 0; i < p.samples.size(); ++i) {
        const double x = p.from.x() + (static_cast<double>(i) + 0.5) * p.step;
        const TLab want = x < 170 || x >= 470   ? paper
                          : x >= 250 && x < 270 ? red
                          : x >= 350 && x < 370 ? blue
                                                : beige;
        ASSERT_LT(Distance(p.samples[i].lab, want), 1e-9) << "at x " << x;
    }
    // A long axis is sampled 600 times at most, a tiny one twice.
    EXPECT_EQ(ProfileSamples(0.5), 2);
    EXPECT_EQ(ProfileSamples(300.7), 300);
    EXPECT_EQ(ProfileSamples(5000), 600);
}

// A glare streak along the body, off its middle line, passes the median
// across unseen; the body's colour is the colour of most of its middle.
TEST(Profile, GlareStreakPassedOverAndBodyColour) {
    QImage picture = FlatBody();
    for (int x = 170; x < 470; ++x)
        for (int y = 188; y < 194; ++y)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    TBody axis;
    axis.From = {170, 200};
    axis.To = {470, 200};
    axis.HalfWidth = 50;
    const TProfile p = SampleProfile(ViewOf(picture), axis);
    EXPECT_LT(Distance(p.samples[40].lab, LabOf(kBeige)), 1e-9);
    const TRgb body = BodyColor(p), want = ToLinear({210, 180, 140});
    EXPECT_NEAR(body.r, want.r, 1e-12);
    EXPECT_NEAR(body.g, want.g, 1e-12);
    EXPECT_NEAR(body.b, want.b, 1e-12);
}

// Judged against the body, every sample is brought into the corrected light
// and measured off the body's colour there, smoothed over its neighbours.
TEST(Profile, ContrastAgainstTheBody) {
    TProfile p;
    const TRgb beige = ToLinear({210, 180, 140}), dark = ToLinear({40, 30, 20});
    for (int i = 0; i < 7; ++i)
        p.samples.push_back({i == 3 ? dark : beige, {}});
    // A light half as bright: the gain doubles every channel.
    for (TSample& s : p.samples)
        s.rgb = {s.rgb.r / 2, s.rgb.g / 2, s.rgb.b / 2};
    const TRgb gain{2, 2, 2};
    const TLab body = Corrected({beige.r / 2, beige.g / 2, beige.b / 2}, gain);
    JudgeAgainstBody(p, gain, body);
    const double d = Distance(ToLab(dark), ToLab(beige));
    ASSERT_EQ(p.contrast.size(), 7u);
    EXPECT_NEAR(p.samples[3].lab.L, ToLab(dark).L, 1e-9);
    EXPECT_NEAR(p.contrast[3], 0.5 * d, 1e-9);
    EXPECT_NEAR(p.contrast[2], 0.25 * d, 1e-9);
    EXPECT_NEAR(p.contrast[4], 0.25 * d, 1e-9);
    EXPECT_NEAR(p.contrast[0], 0, 1e-9);
    EXPECT_NEAR(p.contrast[6], 0, 1e-9);
}

} // namespace
