#include "photo/core/BandReading.h"
#include "SyntheticResistor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PlausibilityCase {
    std::vector<TBandColor> likelier, rarer;
};

// The ranking's rules for complete readings: a pair per rule, the first the
// more plausible reading.
const PlausibilityCase kRules[] = {
    // First digit never black.
    {{bcBrown, bcBlack, bcRed, bcGold}, {bcBlack, bcBrown, bcRed, bcGold}},
    // 5 % parts are E24 values (47 is, 46 is not).
    {{bcYellow, bcViolet, bcRed, bcGold}, {bcYellow, bcBlue, bcRed, bcGold}},
    // ... and mostly E12 values (47 is, 43 is E24 only).
    {{bcYellow, bcViolet, bcRed, bcGold}, {bcYellow, bcOrange, bcRed, bcGold}},
    // Four-band parts are mostly 5 %: gold before brown as tolerance.
    {{bcBrown, bcBlack, bcRed, bcGold}, {bcBrown, bcBlack, bcRed, bcBrown}},
    // 1 % parts are E96 values (1.02 kΩ is, 1.03 kΩ is not).
    {{bcBrown, bcBlack, bcRed, bcBrown, bcBrown}, {bcBrown, bcBlack, bcOrange, bcBrown, bcBrown}},
    // Four bands before three: 20 % parts are rare.
    {{bcBrown, bcBlack, bcRed, bcGold}, {bcBrown, bcBlack, bcRed}},
    // A tolerance colour that is sold before one that is not.
    {{bcBrown, bcBlack, bcRed, bcGold}, {bcBrown, bcBlack, bcRed, bcOrange}},
    // Values within the parts that exist (0.1 Ω to 22 MΩ).
    {{bcBrown, bcBlack, bcBlue, bcGold}, {bcBrown, bcBlack, bcWhite, bcGold}},
};

TEST(BandReading, PlausibilityRanksReadings) {
    for (const PlausibilityCase& c : kRules) {
        const auto likelier = ReadingPlausibility(c.likelier), rarer = ReadingPlausibility(c.rarer);
        ASSERT_TRUE(likelier && rarer) << BandNames(c.likelier) << " / " << BandNames(c.rarer);
        EXPECT_GT(*likelier, *rarer) << BandNames(c.likelier) << " over " << BandNames(c.rarer);
    }
}

TEST(BandReading, GoldAndSilverStandOnlyAsMultiplierOrTolerance) {
    EXPECT_FALSE(ReadingPlausibility({bcGold, bcViolet, bcRed, bcBrown}));
    EXPECT_FALSE(ReadingPlausibility({bcBrown, bcSilver, bcRed, bcGold}));
    EXPECT_FALSE(ReadingPlausibility({bcBrown, bcBlack, bcBlack, bcBrown, bcBrown, bcGold}));
    EXPECT_TRUE(ReadingPlausibility({bcBrown, bcBlack, bcGold, bcGold}));
}

TEST(BandReading, DescribesReadingsInOhms) {
    const TBandReading r = DescribeReading({bcYellow, bcViolet, bcRed, bcGold});
    EXPECT_DOUBLE_EQ(r.Ohms, 4700);
    EXPECT_DOUBLE_EQ(r.TolerancePercent, 5);
    const TBandReading six = DescribeReading({bcBrown, bcBlack, bcBlack, bcGold, bcBrown, bcRed});
    EXPECT_NEAR(six.Ohms, 10, 1e-9);
    EXPECT_EQ(six.TempCoefficient, 50);
    EXPECT_NEAR(DescribeReading({bcBrown, bcBlack, bcGreen}).Ohms, 1e6, 1e-6);
}

} // namespace
