#include "photo/core/BodySpan.h"
#include "photo/core/Light.h"
#include "tests/photo/ImagePictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace BandReader;

constexpr QRgb kBeige = qRgb(210, 180, 140);

// Runs of colour along a horizontal body at y 150 to 250 (rows `top` to
// `bottom` for a thinner run), on a dark background.
struct ColorRun {
    int from, to;
    QRgb color;
    int top = 150, bottom = 250;
};

QImage Drawn(const std::vector<ColorRun>& runs) {
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(qRgb(60, 66, 62));
    for (const ColorRun& r : runs)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.from; x < r.to; ++x)
                picture.setPixel(x, y, r.color);
    return picture;
}

// The body's span along an axis from x 100 to 540 at y 200, in picture x.
struct Ends {
    double first, last;
};
std::optional<Ends> SpanAlong(const QImage& picture, bool measured) {
    TBody axis;
    axis.From = {100, 200};
    axis.To = {540, 200};
    axis.HalfWidth = 50;
    axis.Slack = 40;
    axis.Measured = measured;
    const TPictureView view = ViewOf(picture);
    TProfile p = SampleProfile(view, axis);
    const TRgb body = ToLinear({210, 180, 140}), gain{1, 1, 1};
    JudgeAgainstBody(p, gain, ToLab(body));
    const std::optional<TSpan> span = BodySpan(view, p, gain, ToLab(body));
    if (!span) return std::nullopt;
    return Ends{p.from.x() + span->first * p.step, p.from.x() + span->last * p.step};
}

const std::vector<ColorRun> kTintedLeads{{180, 460, kBeige},
                                         {170, 180, qRgb(147, 126, 98)},
                                         {460, 470, qRgb(147, 126, 98)},
                                         {100, 170, kBeige, 182, 218},
                                         {470, 540, kBeige, 182, 218}};

// The body's ends along the axis, however the axis ran onto the background
// and the leads.
TEST(BodySpan, FindsTheBodysEnds) {
    const struct {
        const char* what;
        std::vector<ColorRun> runs;
        bool measured;
        double first, last;
    } cases[] = {
        {"plain body", {{170, 470, kBeige}}, false, 170, 470},
        // A band right at an end with the body's shaded cap beyond it: the
        // shade beyond shows the band is on the body.
        {"band before a shaded cap",
         {{170, 470, kBeige}, {170, 186, qRgb(168, 144, 112)}, {186, 204, qRgb(90, 50, 36)}},
         false,
         176,
         470},
        // Without the cap beyond, the mark at the end is not taken for body.
        {"mark at the end", {{186, 470, kBeige}, {170, 186, qRgb(90, 50, 36)}}, false, 186, 470},
        // Leads thickly coated in the body's colour, over the middle of the
        // body's width but not its sides, beyond its caps in shade: no part
        // of the body where its width was measured, part of it where the
        // width was guessed.
        {"tinted leads, measured", kTintedLeads, true, 180, 460},
        {"tinted leads, guessed", kTintedLeads, false, 100, 540},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto span = SpanAlong(Drawn(c.runs), c.measured);
        ASSERT_TRUE(span);
        EXPECT_NEAR(span->first, c.first, 3);
        EXPECT_NEAR(span->last, c.last, 3);
    }
}

TEST(BodySpan, NoneWithoutTheBodysColour) {
    EXPECT_FALSE(SpanAlong(Drawn({{170, 470, qRgb(40, 60, 180)}}), false));
    EXPECT_FALSE(SpanAlong(Drawn({{170, 175, kBeige}}), true));
}

} // namespace
