// Decoding band sets into the texts the Color Code page shows: the worked
// examples, and a sweep of every 3- and 4-band set (and every 5-band
// digit/multiplier pair) against decimal arithmetic done here in integers.
#include "bands/core/BandModel.h"
#include "bands/core/ESeries.h"
#include "foundation/core/NumberText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Colours count from 1, so a digit is its colour minus 1: V is 8 and stands for 7. Gold (11) and
// silver (12) have no digit and serve only as multiplier or tolerance.
enum : TBandColor {
    K = 1,
    N,
    R,
    O,
    Y,
    G,
    B,
    V,
    A,
    W,
    Au,
    Ag
}; // blacK browN ... grAy, gold, silver

struct Example {
    // In reading order, the first digit first; Show moves them to the positions the decoder
    // expects.
    std::vector<TBandColor> bands;
    const char* value;
    const char* tolerance;
    const char* tempCoefficient;
    std::array<const char*, 6> series; // E6 .. E192
};

// What the code under test produced, field by field against the expectations in Example.
struct Shown {
    QString value, tolerance, tempCoefficient;
    std::array<QString, 6> series;
};

// Runs the whole path from colours to texts. Slot 0 of the array stays unused because bands are
// numbered from 1, and 7 slots leave room for at most 6 bands.
Shown Show(const std::vector<TBandColor>& bands) {
    std::array<TBandColor, 7> colors{};
    std::copy(bands.begin(), bands.end(), colors.begin() + 1);
    const int count = static_cast<int>(bands.size());
    TBandResult result = DecodeBands(count, colors.data());
    // Changes value and unit in place and must come before formatting: N K R decodes to 10 x 100 =
    // 1000 Ω and is shown as "1 kΩ". The series texts are worked out from the colours, not from
    // this result.
    NormalizeValue(result.Value, result.ValueUnit);
    return {FormatValueText(result), FormatToleranceText(result), FormatTempCoefficientText(result),
            StandardValueTexts(count, colors.data())};
}

// Y V R Au, for example, reads as digits 4 and 7, times 100 for red, so 4700 Ω or "4.7 kΩ", with
// gold giving 5 %. In the tie of Y K R, 40 is 7 away from both 33 and 47, and 33 wins.
TEST(BandDecode, WorkedExamples) {
    // clang-format off
    const Example examples[] = {
        {{Y, V, R, Au}, "4.7 kΩ", "5 %", "0 ppm/k",
         {"4.7 kΩ", "4.7 kΩ", "4.7 kΩ", "4.64 kΩ", "4.75 kΩ", "4.7 kΩ"}},
        // Ties go to the smaller entry: 33/47 in E6, 27/33 in E12.
        {{Y, K, R}, "4 kΩ", "20 %", "0 ppm/k",
         {"3.3 kΩ", "3.9 kΩ", "3.9 kΩ", "4.02 kΩ", "4.02 kΩ", "4.02 kΩ"}},
        {{O, K, N}, "300 Ω", "20 %", "0 ppm/k", {"330 Ω", "270 Ω", "300 Ω", "301 Ω", "301 Ω", "301 Ω"}},
        {{Y, V, G, K, N, N}, "475 Ω", "1 %", "100 ppm/k",
         {"470 Ω", "470 Ω", "470 Ω", "464 Ω", "475 Ω", "475 Ω"}},
        {{N, K, K, N, R}, "1 kΩ", "2 %", "0 ppm/k", {"1 kΩ", "1 kΩ", "1 kΩ", "1 kΩ", "1 kΩ", "1 kΩ"}},
        {{Y, V, Ag, Ag}, "0.47 Ω", "10 %", "0 ppm/k",
         {"0.47 Ω", "0.47 Ω", "0.47 Ω", "0.464 Ω", "0.475 Ω", "0.47 Ω"}},
        {{Y, V, Au, Au}, "4.7 Ω", "5 %", "0 ppm/k", {"4.7 Ω", "4.7 Ω", "4.7 Ω", "4.64 Ω", "4.75 Ω", "4.7 Ω"}},
        // All-Black digits: the value is 0, every series its first entry.
        {{K, K, K}, "0 Ω", "20 %", "0 ppm/k", {"10 Ω", "10 Ω", "10 Ω", "10 Ω", "10 Ω", "10 Ω"}},
        {{K, K, O}, "0 kΩ", "20 %", "0 ppm/k", {"10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ"}},
        {{K, K, W}, "0 GΩ", "20 %", "0 ppm/k", {"10 GΩ", "10 GΩ", "10 GΩ", "10 GΩ", "10 GΩ", "10 GΩ"}},
        {{K, K, Ag, N}, "0 Ω", "1 %", "0 ppm/k", {"0.1 Ω", "0.1 Ω", "0.1 Ω", "0.1 Ω", "0.1 Ω", "0.1 Ω"}},
        // With 5 and 6 bands all-Black digits give 100 times the multiplier.
        {{K, K, K, R, N}, "0 Ω", "1 %", "0 ppm/k", {"10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ"}},
        // The search stays inside the decade.
        {{W, W, K}, "99 Ω", "20 %", "0 ppm/k", {"68 Ω", "82 Ω", "91 Ω", "95.3 Ω", "97.6 Ω", "98.8 Ω"}},
        {{W, W, W, A, N}, "99.9 GΩ", "1 %", "0 ppm/k",
         {"68 GΩ", "82 GΩ", "91 GΩ", "95.3 GΩ", "97.6 GΩ", "98.8 GΩ"}},
        {{W, W, W, W, N}, "999 GΩ", "1 %", "0 ppm/k",
         {"680 GΩ", "820 GΩ", "910 GΩ", "953 GΩ", "976 GΩ", "988 GΩ"}},
        {{W, W, W, K, N}, "999 Ω", "1 %", "0 ppm/k", {"680 Ω", "820 Ω", "910 Ω", "953 Ω", "976 Ω", "988 Ω"}},
        // Exactly 1000 steps up; a leading Black contributes nothing.
        {{N, K, R}, "1 kΩ", "20 %", "0 ppm/k", {"1 kΩ", "1 kΩ", "1 kΩ", "1 kΩ", "1 kΩ", "1 kΩ"}},
        {{N, K, N}, "100 Ω", "20 %", "0 ppm/k", {"100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω"}},
        {{K, R, O}, "2 kΩ", "20 %", "0 ppm/k", {"10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ", "10 kΩ"}},
        // Temperature coefficients in their binding order, odd tolerances.
        {{N, K, K, K, A, K}, "100 Ω", "0.05 %", "250 ppm/k",
         {"100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω"}},
        {{N, K, K, K, W, O}, "100 Ω", "20 %", "15 ppm/k", {"100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω"}},
        {{N, K, K, K, Y, Y}, "100 Ω", "20 %", "25 ppm/k", {"100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω"}},
        {{N, K, K, K, B, A}, "100 Ω", "0.25 %", "1 ppm/k", {"100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω"}},
        {{N, K, K, K, V, W}, "100 Ω", "0.1 %", "0 ppm/k", {"100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω", "100 Ω"}},
    };
    // clang-format on
    for (const Example& e : examples) {
        const Shown shown = Show(e.bands);
        // Names the bands in each failure below, as the loop shares the same check lines among the
        // examples.
        SCOPED_TRACE(testing::Message() << "bands " << testing::PrintToString(e.bands));
        EXPECT_EQ(shown.value, QString::fromUtf8(e.value));
        EXPECT_EQ(shown.tolerance, QString::fromUtf8(e.tolerance));
        EXPECT_EQ(shown.tempCoefficient, QString::fromUtf8(e.tempCoefficient));
        for (size_t s = 0; s < 6; ++s)
            EXPECT_EQ(shown.series[s], QString::fromUtf8(e.series[s])) << "E-series " << s;
    }
}

TEST(BandDecode, DefaultResultAndCommaSeparator) {
    const TBandResult none = DefaultBandResult();
    EXPECT_EQ(FormatValueText(none), "0 Ω");
    EXPECT_EQ(FormatToleranceText(none), "20 %");
    EXPECT_EQ(FormatTempCoefficientText(none), "0 ppm/k");

    SetDecimalSeparatorForTesting(',');
    const Shown shown = Show({Y, V, R, Au});
    // The separator outlives the call to Show, so it is reset as soon as the texts exist; the
    // other tests expect a decimal point.
    SetDecimalSeparatorForTesting(QChar());
    EXPECT_EQ(shown.value, "4,7 kΩ");
    EXPECT_EQ(shown.series[3], "4,64 kΩ");
}

TEST(BandDecode, LayoutsAndPicking) {
    const std::vector<TBandRole> six = BandLayout(6);
    std::vector<QString> captions;
    for (TBandRole role : six)
        captions.push_back(BandRoleCaption(role));
    EXPECT_EQ(captions,
              (std::vector<QString>{"First Digit", "Second Digit", "Third Digit", "Multiplier",
                                    "Tolerance", "Temperature Coefficient"}));
    EXPECT_EQ(BandLayout(3), (std::vector<TBandRole>{TBandRole::FirstDigit, TBandRole::SecondDigit,
                                                     TBandRole::Multiplier}));
    EXPECT_EQ(BandLayout(4).back(), TBandRole::Tolerance);
    // Five bands are the six-band layout without the temperature coefficient.
    EXPECT_EQ(BandLayout(5), std::vector<TBandRole>(six.begin(), six.end() - 1));
    // Twelve colours of 25 pixels fill a width of 300, so the colour is x / 25 + 1: 225 gives 10
    // (white) and 299 gives 12 (silver). The positions sit on both sides of several borders.
    const std::pair<int, TBandColor> clicks[] = {
        {0, K}, {24, K}, {25, N}, {225, W}, {249, W}, {250, Au}, {274, Au}, {275, Ag}, {299, Ag}};
    for (const auto& [x, color] : clicks)
        EXPECT_EQ(ColorAtX(x), color) << x;
}

// ---- the sweep -------------------------------------------------------------

// mantissa x 10^exponent as a plain decimal text with a point.
std::string Decimal(long long mantissa, int exponent) {
    std::string digits = std::to_string(mantissa);
    // Zero needs its own case, or 0 with exponent 2 would read "000". Returning here also keeps
    // the zeros of whole numbers such as 100 away from the trimming below.
    if (exponent >= 0)
        return mantissa == 0 ? "0" : digits + std::string(static_cast<size_t>(exponent), '0');
    const size_t places = static_cast<size_t>(-exponent);
    // Pads so that at least one digit stands before the point: 5 with exponent -2 becomes "005"
    // and then "0.05".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    std::string text =
        digits.substr(0, digits.size() - places) + '.' + digits.substr(digits.size() - places);
    // Stops at the point at the latest, which is then dropped too: 0 with exponent -3 goes from
    // "0.000" to "0." to "0".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// The multiplier of each colour as a power of ten within its unit.
struct Multiplier {
    // Runs from 0 to 2 within a unit; only gold (-1) and silver (-2) go below.
    int exponent;
    int unit; // 0 Ω .. 3 GΩ
};
// Indexed by colour, so entry 0 is a filler. Green, colour 6, is {2, 1}: 100 kΩ.
constexpr std::array<Multiplier, 13> kMultipliers{{{0, 0},
                                                   {0, 0},
                                                   {1, 0},
                                                   {2, 0},
                                                   {0, 1},
                                                   {1, 1},
                                                   {2, 1},
                                                   {0, 2},
                                                   {1, 2},
                                                   {2, 2},
                                                   {0, 3},
                                                   {-1, 0},
                                                   {-2, 0}}};
const char* const kUnits[] = {"Ω", "kΩ", "MΩ", "GΩ"};
// Also indexed by colour, with an unused entry 0. Black, orange, yellow and white show the same 20
// % as a set without a tolerance band.
const char* const kTolerances[] = {"",       "20 %",  "1 %",    "2 %",  "20 %", "20 %", "0.5 %",
                                   "0.25 %", "0.1 %", "0.05 %", "20 %", "5 %",  "10 %"};

// Builds the expected text without floating point. 47 with exponent 2 in Ω makes 4700, so the
// exponent drops to -1 and the unit rises: "4.7 kΩ".
std::string ValueText(long long mantissa, int exponent, int unit) {
    long long whole = mantissa;
    for (int e = 0; e < exponent; ++e)
        whole *= 10;
    // One step is enough, as the largest digits and exponent, 999 and 2, give 99900, or 99.9 of
    // the next unit. GΩ has no unit above it, and a zero value stays in its unit, as in "0 kΩ".
    if (exponent >= 0 && whole >= 1000 && unit < 3) {
        exponent -= 3;
        ++unit;
    }
    return Decimal(mantissa, exponent) + ' ' + kUnits[unit];
}

// The nearest entry by exact integer distances |scaledTarget - entry * entryScale|.
int NearestByIntegers(std::span<const int> table, long long scaledTarget, long long entryScale) {
    // The strict comparison below keeps the earlier entry on a tie, so the result depends on the
    // table being in ascending order.
    int best = table.front();
    for (int entry : table)
        if (std::llabs(scaledTarget - entry * entryScale) <
            std::llabs(scaledTarget - best * entryScale))
            best = entry;
    return best;
}

// Works out all texts from the band numbers alone and compares them with Show. It takes sets of 3
// to 5 bands, whose digit bands must lie between K and W. A failed ASSERT leaves only this
// function, so the sweep goes on with the next set.
void ExpectBandSet(const std::vector<TBandColor>& bands) {
    const bool threeDigits = bands.size() >= 5;
    const long long d = threeDigits ? (bands[0] - 1) * 100 + (bands[1] - 1) * 10 + (bands[2] - 1)
                                    : (bands[0] - 1) * 10 + (bands[1] - 1);
    // The multiplier follows the last digit, so it is the fourth band with three digits and the
    // third with two.
    const Multiplier m = kMultipliers[static_cast<size_t>(bands[threeDigits ? 3 : 2])];
    const Shown shown = Show(bands);
    const std::string context = testing::PrintToString(bands);
    ASSERT_EQ(shown.value.toStdString(), ValueText(d, m.exponent, m.unit)) << context;
    ASSERT_EQ(shown.tolerance.toStdString(),
              bands.size() == 3 ? "20 %" : kTolerances[bands[threeDigits ? 4 : 3]])
        << context;
    ASSERT_EQ(shown.tempCoefficient, "0 ppm/k") << context;
    for (int s = 0; s < 6; ++s) {
        const std::span<const int> table = SeriesTable(static_cast<TESeries>(s));
        // E6, E12 and E24 have two-digit entries, the series from E48 on three-digit ones. Where
        // this differs from the number of digit bands, one side is scaled by 10 and shift corrects
        // the exponent.
        const bool threeDigitSeries = s >= esE48;
        int entry, shift;
        if (threeDigits == threeDigitSeries) {
            entry = NearestByIntegers(table, d, 1), shift = 0;
        } else if (threeDigitSeries) {
            // For Y K R, 40 becomes 400 and the nearest E48 entry is 402; with exponent 2 - 1 that
            // is 4020 Ω, or "4.02 kΩ".
            entry = NearestByIntegers(table, d * 10, 1), shift = -1;
        } else {
            // Here the entries are scaled, which keeps the distances whole: 475 is 5 away from 47
            // x 10, and shift 1 turns 47 back into 470. All-black digits pick entry 10, hence 100
            // times the multiplier.
            entry = NearestByIntegers(table, d, 10), shift = 1;
        }
        ASSERT_EQ(shown.series[static_cast<size_t>(s)].toStdString(),
                  ValueText(entry, m.exponent + shift, m.unit))
            << context << " E-series " << s;
    }
}

// 10 x 10 digits and 12 multipliers make 1200 three-band sets, and 12 tolerances for each add
// 14400 four-band sets.
TEST(BandDecode, EveryThreeAndFourBandSet) {
    for (TBandColor first = K; first <= W; ++first)
        for (TBandColor second = K; second <= W; ++second)
            for (TBandColor multiplier = K; multiplier <= Ag; ++multiplier) {
                ExpectBandSet({first, second, multiplier});
                for (TBandColor tolerance = K; tolerance <= Ag; ++tolerance)
                    ExpectBandSet({first, second, multiplier, tolerance});
            }
}

// Covers 1000 digit triples with 12 multipliers. The tolerance stays brown, because the sweep
// above already goes through its colours.
TEST(BandDecode, EveryFiveBandValue) {
    for (TBandColor first = K; first <= W; ++first)
        for (TBandColor second = K; second <= W; ++second)
            for (TBandColor third = K; third <= W; ++third)
                for (TBandColor multiplier = K; multiplier <= Ag; ++multiplier)
                    ExpectBandSet({first, second, third, multiplier, N});
}

} // namespace
