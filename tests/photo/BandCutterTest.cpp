#include "photo/core/BandCutter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace BandReader;

const TLab kBody = ToLab(ToLinear({210, 180, 140}));

struct Mark {
    int begin, end;
    TLab lab;
};

// A profile of 300 samples of the body's colour with marks on it, its
// contrast measured against the body, the whole of it the body's span.
TProfile ProfileWith(const std::vector<Mark>& marks, const TLab& body = kBody) {
    TProfile p;
    p.samples.assign(300, TSample{{}, body});
    for (const Mark& m : marks)
        for (int i = m.begin; i < m.end; ++i)
            p.samples[static_cast<size_t>(i)].lab = m.lab;
    for (const TSample& s : p.samples)
        p.contrast.push_back(Distance(s.lab, body));
    return p;
}

TBandColor Likeliest(const TSegment& s) {
    return static_cast<TBandColor>(std::max_element(s.logP.begin(), s.logP.end()) - s.logP.begin());
}

// Which marks are bands: wide enough, and not the body's own hue darker at
// an end (a cap turned from the light), lighter anywhere (a glint), or faint
// at an end.
TEST(BandSegments, KeepsBandsNotTheBodysOwnShades) {
    const TLab darkerBody{55, 4, 20}, lighterBody{85, 5.5, 27}, faint{70, 10, 30};
    const struct {
        const char* what;
        Mark mark;
        bool band;
    } cases[] = {
        {"band", {100, 115, PaintOf(bcRed)}, true},
        {"narrow mark", {100, 105, PaintOf(bcRed)}, false},
        {"band at an end", {2, 17, PaintOf(bcRed)}, true},
        {"shaded cap at an end", {2, 14, darkerBody}, false},
        {"the same shade inside", {100, 115, darkerBody}, true},
        {"glint", {100, 115, lighterBody}, false},
        {"faint mark at an end", {286, 298, faint}, false},
        {"faint mark inside", {100, 115, faint}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TSegment> segs = SegmentsAt(ProfileWith({c.mark}), kBody, {0, 300}, 4);
        ASSERT_EQ(segs.size(), c.band ? 1u : 0u);
        if (!c.band) continue;
        EXPECT_EQ(segs[0].begin, c.mark.begin);
        EXPECT_EQ(segs[0].end, c.mark.end);
    }
}

// Each band is judged by its core, not by edges blurred into the body;
// bands blurred into each other, a run half as wide again as most bands,
// are parted where the colour turns.
TEST(BandSegments, JudgesCoresAndPartsBlurredNeighbours) {
    const auto blend = [](TLab x, TLab y) {
        return TLab{(x.L + y.L) / 2, (x.a + y.a) / 2, (x.b + y.b) / 2};
    };
    const TLab red = PaintOf(bcRed), green = PaintOf(bcGreen), blue = PaintOf(bcBlue);
    const std::vector<TSegment> segs =
        SegmentsAt(ProfileWith({{57, 60, blend(blue, kBody)},
                                {60, 75, blue},
                                {75, 78, blend(blue, kBody)},
                                {90, 105, PaintOf(bcViolet)},
                                {120, 135, red}, // red runs straight into green
                                {135, 150, green},
                                {200, 215, PaintOf(bcGold)},
                                {240, 255, PaintOf(bcBrown)}}),
                   kBody, {0, 300}, 4);
    ASSERT_EQ(segs.size(), 6u);
    EXPECT_EQ(segs[0].begin, 57);
    EXPECT_EQ(segs[0].end, 78);
    EXPECT_LT(Distance(segs[0].lab, blue), 1e-9);
    // Parted within the reach the colours are compared over (half a band's
    // least width) of where they turn.
    EXPECT_NEAR(segs[2].end, 135, 4);
    EXPECT_EQ(segs[3].begin, segs[2].end);
    const TBandColor want[] = {bcBlue, bcViolet, bcRed, bcGreen, bcGold, bcBrown};
    for (size_t i = 0; i < segs.size(); ++i)
        EXPECT_EQ(Likeliest(segs[i]), want[i]) << i;
}

// A gold band on a tan body stands only a few units off it: the low cuts
// find it, the high ones miss it and pay for it. Cuts that find the same
// bands are kept once.
TEST(BandCutter, CutsAtEveryContrastAndChargesMissedBands) {
    const TProfile p = ProfileWith({{60, 75, PaintOf(bcRed)},
                                    {96, 111, PaintOf(bcViolet)},
                                    {132, 147, PaintOf(bcBrown)},
                                    {220, 235, PaintOf(bcGold)}});
    ASSERT_GT(p.contrast[225], 9);
    ASSERT_LT(p.contrast[225], 13);
    const std::vector<TCut> cuts = CutIntoBands(p, kBody, {0, 300});
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].bands.size(), 4u);
    EXPECT_EQ(cuts[0].missed, 0);
    ASSERT_EQ(cuts[1].bands.size(), 3u);
    EXPECT_EQ(cuts[1].bands[2].begin, 132);
    EXPECT_EQ(cuts[1].missed, 1.5);
}

// Two bands with a sliver of body between them that stands a little off
// the body (its shade, a blur of both) run into one at the low cuts and
// part at the higher ones. One run as wide as two bands between others is
// less likely a band: the cut that joins them pays more than the one that
// parts them.
TEST(BandCutter, ARunAsWideAsTwoBandsPaysForIt) {
    const TLab band{kBody.L - 19, kBody.a, kBody.b}, between{kBody.L - 7.5, kBody.a, kBody.b};
    const TProfile p = ProfileWith({{30, 45, PaintOf(bcBrown)},
                                    {60, 75, band},
                                    {75, 82, between},
                                    {82, 97, band},
                                    {120, 135, PaintOf(bcBlack)},
                                    {200, 215, PaintOf(bcGold)}});
    const std::vector<TCut> cuts = CutIntoBands(p, kBody, {0, 300});
    const auto has = [](const TCut& c, int begin, int end) {
        return std::any_of(c.bands.begin(), c.bands.end(),
                           [&](const TSegment& s) { return s.begin == begin && s.end == end; });
    };
    const auto joined =
        std::find_if(cuts.begin(), cuts.end(), [&](const TCut& c) { return has(c, 60, 97); });
    const auto parted = std::find_if(
        cuts.begin(), cuts.end(), [&](const TCut& c) { return has(c, 60, 75) && has(c, 82, 97); });
    ASSERT_NE(joined, cuts.end());
    ASSERT_NE(parted, cuts.end());
    EXPECT_EQ(parted->bands.size(), 5u);
    EXPECT_GT(joined->missed, parted->missed + 1);
}

} // namespace
