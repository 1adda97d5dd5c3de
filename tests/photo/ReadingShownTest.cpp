/*
 * Pins down how a band reading is put into words, when it counts as unsure, and when its colours
 * match the found bands only backwards. Each reading is made from a list of colours with a
 * confidence set by hand, so no picture takes part. The expected texts are literal strings, so a
 * changed word, dash or rounding shows up here.
 */
#include "photo/core/ReadingShown.h"

#include <gtest/gtest.h>

namespace {

TBandReading Reading(std::vector<TBandColor> colors, double confidence) {
    TBandReading r = DescribeReading(colors);
    r.Confidence = confidence;
    return r;
}

} // namespace

TEST(ReadingShown, MenuTextAndDescriptionUseTheBandEntrysTexts) {
    struct Case {
        std::vector<TBandColor> colors;
        double confidence;
        const char *menu, *description;
    };
    // The percentage is rounded to a whole number: 0.584 shows as 58 % and 0.075 as 8 %. Three
    // bands still show a tolerance, 20 %, and a sixth band adds its ppm/k.
    const Case cases[] = {
        {{bcRed, bcRed, bcBrown, bcGold},
         0.584,
         "Red Red Brown Gold — 220 Ω 5 % (58 %)",
         "Read: Red Red Brown Gold, 220 Ω 5 %, 58 %"},
        {{bcBrown, bcBlack, bcRed},
         1.0,
         "Brown Black Red — 1 kΩ 20 % (100 %)",
         "Read: Brown Black Red, 1 kΩ 20 %, 100 %"},
        {{bcYellow, bcViolet, bcBlack, bcBrown, bcBrown},
         0.075,
         "Yellow Violet Black Brown Brown — 4.7 kΩ 1 % (8 %)",
         "Read: Yellow Violet Black Brown Brown, 4.7 kΩ 1 %, 8 %"},
        {{bcBrown, bcBlack, bcBlack, bcRed, bcBrown, bcRed},
         0.5,
         "Brown Black Black Red Brown Red — 10 kΩ 1 % 50 ppm/k (50 %)",
         "Read: Brown Black Black Red Brown Red, 10 kΩ 1 % 50 ppm/k, 50 %"},
    };
    for (const Case& c : cases) {
        const TBandReading r = Reading(c.colors, c.confidence);
        EXPECT_EQ(ReadingMenuText(r), QString::fromUtf8(c.menu));
        EXPECT_EQ(ReadingDescription(r), QString::fromUtf8(c.description));
    }
}

TEST(ReadingShown, UnsureBelowTheThresholdOnly) {
    TBandReadResult read;
    EXPECT_FALSE(ReadingUnsure(read)); // nothing read, nothing to doubt
    read.Readings = {Reading({bcRed, bcRed, bcBrown, bcGold}, kUnsureBelow)};
    EXPECT_FALSE(ReadingUnsure(read));
    // The doubt follows the percentage as shown: 0.004 less is lost in the rounding, 0.01 less is
    // not.
    read.Readings.front().Confidence = kUnsureBelow - 0.004; // shown as the threshold
    EXPECT_FALSE(ReadingUnsure(read));
    read.Readings.front().Confidence = kUnsureBelow - 0.01;
    EXPECT_TRUE(ReadingUnsure(read));
}

TEST(ReadingShown, BandsAreNumberedFromTheLastOnlyForAReadingBackwards) {
    // The bands differ in colour alone, so the answer can rest only on their count and the order
    // of their colours.
    const auto bands = [](std::vector<TBandColor> colors) {
        std::vector<TFoundBand> found;
        for (TBandColor c : colors)
            found.push_back({{}, 5, c});
        return found;
    };
    const std::vector<TFoundBand> found = bands({bcGold, bcBrown, bcRed, bcRed});
    EXPECT_TRUE(ReadsFromLastBand(found, {bcRed, bcRed, bcBrown, bcGold}));
    EXPECT_FALSE(ReadsFromLastBand(found, {bcGold, bcBrown, bcRed, bcRed}));
    EXPECT_FALSE(ReadsFromLastBand(found, {bcRed, bcBrown, bcGold}));         // another cut
    EXPECT_FALSE(ReadsFromLastBand(found, {bcRed, bcRed, bcBrown, bcBrown})); // another colour
    // The same both ways round: read as found.
    EXPECT_FALSE(ReadsFromLastBand(bands({bcRed, bcBlack, bcRed}), {bcRed, bcBlack, bcRed}));
}
