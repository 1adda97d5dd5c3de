#include "photo/core/ReadingRanker.h"
#include "photo/core/ReadingEvidence.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace BandReader;

// Bands of the given paints, 15 samples wide, centred at the given places of
// a body 300 samples long.
std::vector<TSegment> Bands(const std::vector<TBandColor>& colors,
                            const std::vector<double>& places) {
    std::vector<TSegment> out;
    for (size_t i = 0; i < colors.size(); ++i) {
        const int centre = static_cast<int>(places[i] * 300);
        const TLab lab = PaintOf(colors[i]);
        out.push_back({centre - 7, centre + 8, lab, PaintOdds(lab)});
    }
    return out;
}

const std::vector<TBandColor> k4k7{bcYellow, bcViolet, bcRed, bcGold};
const std::vector<double> kFourPlaces{0.22, 0.34, 0.46, 0.74};
constexpr TSpan kBody{0, 300};

std::vector<double> Reversed(std::vector<double> places) {
    for (double& p : places)
        p = 1 - p;
    std::reverse(places.begin(), places.end());
    return places;
}

// The tolerance band stands apart behind a wider gap: that end is read last,
// whichever way the body lies. Three bands gain nothing from their place,
// but crowded towards the wrong end they cost.
TEST(ReadingEvidence, DirectionFromWhereTheBandsSit) {
    const auto forward = Bands(k4k7, kFourPlaces);
    EXPECT_GT(DirectionEvidence(forward, 0, 300, false), 1);
    EXPECT_EQ(DirectionEvidence(forward, 0, 300, true), -DirectionEvidence(forward, 0, 300, false));
    const auto backward = Bands(k4k7, Reversed(kFourPlaces));
    EXPECT_LT(DirectionEvidence(backward, 0, 300, false), -1);
    const auto three = Bands({bcBrown, bcBlack, bcRed}, {0.25, 0.37, 0.49});
    EXPECT_EQ(DirectionEvidence(three, 0, 300, false), 0);
    EXPECT_LT(DirectionEvidence(three, 0, 300, true), -1);
}

// Bands seen in one light: alike bands named apart lose, bands far apart
// named alike lose; alike bands named alike lose nothing.
TEST(ReadingEvidence, BandsJudgedAgainstEachOther) {
    const TLab brown = PaintOf(bcBrown), red = PaintOf(bcRed);
    std::vector<TSegment> alike{{0, 10, brown, {}}, {20, 30, {brown.L + 2, brown.a, brown.b}, {}}};
    EXPECT_EQ(Consistency(alike, {bcBrown, bcBrown}, 1), 0);
    EXPECT_LT(Consistency(alike, {bcBrown, bcRed}, 1), -1);
    std::vector<TSegment> apart{{0, 10, brown, {}}, {20, 30, red, {}}};
    EXPECT_EQ(Consistency(apart, {bcBrown, bcRed}, 1), 0);
    EXPECT_LT(Consistency(apart, {bcRed, bcRed}, 1), -5);
}

// Bands all a little darker than their paints fit better with one common
// shift; bands at their paints gain nothing, and a gold band keeps out of
// the shift where it does not follow it.
TEST(ReadingEvidence, CommonLightnessShift) {
    const std::vector<TBandColor> colors{bcBrown, bcGray, bcBrown, bcGold};
    auto bands = Bands(colors, kFourPlaces);
    EXPECT_NEAR(LightnessShift(bands, colors, 1), 0, 1e-12);
    for (size_t i = 0; i < 3; ++i)
        bands[i].lab.L -= 10;
    const double shifted = LightnessShift(bands, colors, 1);
    EXPECT_GT(shifted, 0);
    bands[3].lab.L -= 10; // the gold band in the same shade adds its part
    EXPECT_GT(LightnessShift(bands, colors, 1), shifted);
}

// The drawn bands read first, in the direction their places say, with the
// likeliest confidence; at most five readings, the less likely after.
TEST(ReadingRanker, ReadsTheBandsBestFirst) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        std::vector<TBandColor> drawn = k4k7;
        if (reversed) std::reverse(drawn.begin(), drawn.end());
        const std::vector<TCut> cuts{
            {Bands(drawn, reversed ? Reversed(kFourPlaces) : kFourPlaces), 0}};
        const std::optional<TRanking> ranking = Rank(NameCuts(cuts, kBody));
        ASSERT_TRUE(ranking);
        ASSERT_FALSE(ranking->readings.empty());
        EXPECT_LE(ranking->readings.size(), 5u);
        EXPECT_EQ(ranking->readings[0].Colors, k4k7);
        EXPECT_DOUBLE_EQ(ranking->readings[0].Ohms, 4700);
        EXPECT_GT(ranking->readings[0].Confidence, 0.5);
        for (size_t i = 1; i < ranking->readings.size(); ++i)
            EXPECT_LE(ranking->readings[i].Confidence, ranking->readings[i - 1].Confidence);
        EXPECT_EQ(ranking->best.colors, k4k7);
        EXPECT_EQ(ranking->best.reversed, reversed);
        EXPECT_EQ(ranking->best.cut, 0);
    }
}

// Only three to six bands make a reading; a cut that missed a band pays for
// it, so the same bands read from a cut that missed nothing score higher.
TEST(ReadingRanker, CutsOfTooFewBandsReadNothingAndMissedBandsCost) {
    EXPECT_TRUE(NameCuts({{Bands({bcRed, bcRed}, {0.3, 0.5}), 0}}, kBody).empty());
    const auto bands = Bands(k4k7, kFourPlaces);
    const auto candidates = NameCuts({{bands, 1.5}, {bands, 0}}, kBody);
    const auto best =
        std::max_element(candidates.begin(), candidates.end(),
                         [](const auto& x, const auto& y) { return x.score < y.score; });
    EXPECT_EQ(best->cut, 1);
    EXPECT_FALSE(Rank({}));
}

// A reading several cuts agree on gathers their weight: two candidates of
// one reading outweigh a single one of another that scores a little higher.
TEST(ReadingRanker, AgreeingCutsGatherWeight) {
    const std::vector<TBandColor> a{bcBrown, bcBlack, bcRed, bcGold},
        b{bcBrown, bcBlack, bcOrange, bcGold};
    const std::optional<TRanking> ranking =
        Rank({{b, 0.5, 0, false}, {a, 0, 1, false}, {a, 0, 2, false}});
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->readings.size(), 2u);
    EXPECT_EQ(ranking->readings[0].Colors, a);
    const double total = 2 + std::exp(0.5);
    EXPECT_NEAR(ranking->readings[0].Confidence, 2 / total, 1e-12);
    EXPECT_NEAR(ranking->readings[1].Confidence, std::exp(0.5) / total, 1e-12);
    EXPECT_EQ(ranking->topScore, 0.5);
    EXPECT_EQ(ranking->best.colors, a);
}

} // namespace
