// The finder of networks and dividers: held to a plain exhaustive search on
// small sets, and its value sets, ranking, results and stock lists.
#include "seriesparallel/core/Combine.h"
#include "foundation/core/NumberText.h"
#include "seriesparallel/core/Divider.h"
#include "tests/seriesparallel/ExhaustiveSearch.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace {

// Puts one formula on each line in rank order, so one string comparison checks both the networks
// and their order, and a failure prints the two lists in full.
std::string Formulas(const std::vector<TCombination>& results) {
    std::string text;
    for (const TCombination& c : results)
        text += c.Network.Formula('.').toStdString() + "\n";
    return text;
}

// R1 comes before the slash and R2 after it, so a divider with its legs swapped reads as a
// different answer.
std::string Formulas(const std::vector<TDivider>& results) {
    std::string text;
    for (const TDivider& d : results)
        text += d.R1.Formula('.').toStdString() + " / " + d.R2.Formula('.').toStdString() + "\n";
    return text;
}

// Asks the fast finder and the exhaustive search the same questions, eight cases at ten targets
// each, and demands the same networks in the same order.
TEST(Finder, FindsWhatTheExhaustiveSearchFinds) {
    // Values with repeats of ratio and of sums (10 + 10 = 20 ‖ 20 ...), so
    // that ties and duplicate networks are common.
    const std::vector<double> small{1, 2.2, 4.7, 10, 22, 47};
    // Two decades of twelve values and the closing 1000, 25 in all.
    const std::vector<double> wider = SeriesValues(TFinderSeries::E12, 10, 1000);
    // Whole numbers: sums coincide everywhere, and many networks of four
    // parts tie exactly, most of them with three or four values.
    const std::vector<double> grid{1, 2, 3, 4, 5, 6};
    struct Case {
        const std::vector<double>* values;
        int maxParts;
        int top;
    };
    // A small top can cut through a run of ties, and then the order among the ties decides which
    // networks stay in the list. The grid is therefore asked for 4 results and for 30.
    const Case cases[] = {{&small, 1, 3},  {&small, 2, 10}, {&small, 3, 10}, {&small, 4, 25},
                          {&wider, 2, 10}, {&wider, 3, 15}, {&grid, 4, 4},   {&grid, 4, 30}};
    const double targets[] = {0.3, 1, 3.3, 5.5, 7.77, 15, 33.3, 100, 123.4, 1000};
    for (const Case& c : cases) {
        const TPartTable table(*c.values);
        // Built once per case, because listing the networks is the costly part; Best then ranks
        // the same list for each target.
        const Exhaustive::TAllNetworks all(*c.values, c.maxParts);
        for (const double target : targets) {
            TFindRequest request;
            request.Target = target;
            request.MaxParts = c.maxParts;
            request.Top = c.top;
            SCOPED_TRACE(testing::Message() << "target " << target << ", " << c.maxParts
                                            << " parts, " << c.values->size() << " values");
            const std::vector<TCombination> fast = FindCombinations(table, request);
            const std::vector<TCombination> plain = all.Best(request);
            EXPECT_EQ(Formulas(fast), Formulas(plain));
            // Stops here when the lengths differ, since the loop indexes both lists by the length
            // of the first.
            ASSERT_EQ(fast.size(), plain.size());
            // The totals are compared for equality without a tolerance, so both sides have to add
            // up a network in the same order of operations.
            for (size_t i = 0; i < fast.size(); ++i)
                EXPECT_EQ(fast[i].Ohms, plain[i].Ohms);
        }
    }
}

TEST(Finder, DividersMatchTheExhaustiveSearch) {
    // Decades of one pattern: many dividers meet 0.5 exactly and differ
    // only in parts and totals.
    const std::vector<double> values{1, 2.2, 4.7, 10, 22, 47};
    const TPartTable table(values);
    struct Case {
        double ratio;
        int legs;
        // Zero for both ends sets no limit on the total: the exhaustive side filters only while
        // TotalMax is above 0.
        double totalMin, totalMax;
    };
    const Case cases[] = {{0.5, 1, 0, 0},   {0.66, 1, 0, 0}, {0.1, 2, 0, 0},    {0.66, 2, 0, 0},
                          {0.333, 2, 0, 0}, {0.9, 2, 0, 0},  {0.66, 2, 20, 40}, {0.25, 1, 5, 30},
                          {0.01, 2, 0, 0},  {0.5, 2, 0, 0},  {0.5, 2, 3, 50}};
    for (const Case& c : cases) {
        TDividerRequest request;
        request.Ratio = c.ratio;
        request.PartsPerLeg = c.legs;
        request.TotalMin = c.totalMin;
        request.TotalMax = c.totalMax;
        request.Top = 12;
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", " << c.legs << " per leg, "
                                        << c.totalMin << ".." << c.totalMax);
        EXPECT_EQ(Formulas(FindDividers(table, request)),
                  Formulas(Exhaustive::Dividers(values, request)));
    }

    // Octaves: 1 / (2 ‖ 2) and (2 ‖ 2) / 1 tie in every respect with larger
    // dividers found before them, so only the total orders them.
    const std::vector<double> octaves{1, 2, 4, 8};
    TDividerRequest request;
    request.Ratio = 0.5;
    request.PartsPerLeg = 2;
    request.Top = 6;
    // 2 ‖ 2 is 1, so both dividers named above have legs of 1 Ω and 1 Ω, three parts and a total
    // of 2 Ω.
    EXPECT_EQ(Formulas(FindDividers(TPartTable(octaves), request)),
              Formulas(Exhaustive::Dividers(octaves, request)));
}

// How far a total lies from a target, worked out apart from the finder: the
// logarithm of their ratio, in long double.
long double Distance(double value, double target) {
    // The cast makes the division long double as well. By the logarithm, twice the target and half
    // of it lie equally far away, about 0.693.
    return std::fabs(std::log(static_cast<long double>(value) / target));
}

// The distances to a target of every network of up to `parts` parts, closest
// first.
std::vector<long double> Distances(const std::vector<TNetwork>& all, int parts, double target) {
    std::vector<long double> distances;
    for (const TNetwork& n : all)
        if (n.PartCount() <= parts) distances.push_back(Distance(n.Ohms, target));
    // Sorted, so that entry n - 1 is the best distance the n-th result of a search can have.
    std::sort(distances.begin(), distances.end());
    return distances;
}

// The exhaustive search ranks with the program's own RanksBefore. The distances worked out by
// Distance do not use it, so they also check the ranking itself.
TEST(Finder, ExactAtTheEdgesOfWhatPartsAndTargetsMayBe) {
    // Parts at both ends of their range, and targets from far beyond what they
    // make, where totals differ by a tiny part of the target, to just within.
    struct Set {
        std::vector<double> values;
        std::vector<double> targets;
    };
    // Four parts of the first set reach at most 4 * 4.7e-3 = 0.0188 Ω, far below a target of 1.
    // Four of the second go down to 1e11 / 4 = 2.5e10 Ω, far above a target of 1e3.
    const Set sets[] = {
        {{1e-3, 1.5e-3, 2.2e-3, 4.7e-3}, {kTargetOhms.High, 1, kTargetOhms.Low, 3.3e-3}},
        {{1e11, 2.2e11, 4.7e11, 1e12}, {1e3, kTargetOhms.Low, kTargetOhms.High}},
        {{1e-3, 1, 1e6, 1e12}, {5e5, kTargetOhms.High, kTargetOhms.Low, 3.3}},
    };
    for (const Set& set : sets) {
        const TPartTable table(set.values);
        const Exhaustive::TAllNetworks all(set.values, 4);
        const std::vector<TNetwork> networks = Exhaustive::UpTo(set.values, 4);
        for (const double target : set.targets) {
            for (const int parts : {2, 4}) {
                // In order: the target, the most parts, the number of results and the tolerance in
                // percent.
                const TFindRequest request{target, parts, 8, 5};
                SCOPED_TRACE(testing::Message() << "target " << target << ", " << parts
                                                << " parts, from " << set.values.front());
                const std::vector<TCombination> fast = FindCombinations(table, request);
                EXPECT_EQ(Formulas(fast), Formulas(all.Best(request)));
                // The closest first, and none left out closer than the last.
                const std::vector<long double> closest = Distances(networks, parts, target);
                // Needed before the checks below, which take the last result to be the eighth.
                ASSERT_EQ(fast.size(), 8u);
                // Leaves room for a network that ranks ahead although it is further off by less
                // than about two parts in 10^12.
                const long double tie = 2e-12L;
                EXPECT_LE(Distance(fast.front().Ohms, target), closest[0] + tie);
                // If a closer network had been left out, the last result would lie beyond the
                // eighth smallest distance.
                EXPECT_LE(Distance(fast.back().Ohms, target), closest[7] + tie);
            }
        }
    }
}

TEST(Finder, DividersExactNearTheEndsOfTheRatio) {
    // Legs from milliohms to teraohms: R2 / R1 from 10^-15 to 10^15.
    const std::vector<double> values{1e-3, 4.7e-3, 1, 2.2, 1e3, 4.7e3, 1e6, 1e9, 2.2e9, 1e12};
    const TPartTable table(values);
    // The legs' ratio R2 / R1 has to come near ratio / (1 - ratio): about 3e11 for the first
    // entry, 1 for 0.5 and about 4e-14 for the last.
    for (const double ratio : {1 - 3.3e-12, 1 - 1.7e-7, 0.5, 0.66, 2.9e-9, 4e-14}) {
        TDividerRequest request;
        request.Ratio = ratio;
        request.PartsPerLeg = 2;
        request.Top = 6;
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        const std::vector<TDivider> fast = FindDividers(table, request);
        EXPECT_EQ(Formulas(fast), Formulas(Exhaustive::Dividers(values, request)));
        // None closer than the first: R2 / R1 against the legs' ratio that
        // makes the ratio exactly.
        const long double legs = static_cast<long double>(ratio) / (1 - ratio);
        long double closest = INFINITY;
        const std::vector<TNetwork> nets = Exhaustive::UpTo(values, 2);
        // Tries the legs both ways round. Ten values give at most 10 + 2 * 55 = 120 networks of up
        // to two parts, so at most 14400 pairs.
        for (const TNetwork& r1 : nets)
            for (const TNetwork& r2 : nets)
                closest = std::min(closest, std::fabs(std::log(r2.Ohms / r1.Ohms / legs)));
        ASSERT_FALSE(fast.empty());
        EXPECT_LE(std::fabs(std::log(fast[0].R2.Ohms / fast[0].R1.Ohms / legs)), closest + 2e-12L);
    }
}

// Part values may run from 1e-3 to 1e12 Ω, ends included. Targets have wider limits of their own,
// because several parts together reach beyond a single one.
TEST(Finder, RefusesValuesNoPartHasAndTargetsBeyondThem) {
    EXPECT_THROW(TPartTable({1e-4, 1}), std::invalid_argument);
    EXPECT_THROW(TPartTable({1, 1.1e12}), std::invalid_argument);
    EXPECT_THROW(TPartTable({1, double(INFINITY)}), std::invalid_argument);
    // NaN fails every ordered comparison, so a check that merely asks for "below Low or above
    // High" would let it through.
    EXPECT_THROW(TPartTable({1, double(NAN)}), std::invalid_argument);
    const TPartTable table({kPartOhms.Low, kPartOhms.High});
    for (const double target :
         {kTargetOhms.Low / 2, kTargetOhms.High * 2, 1e-300, 1e20, double(NAN)})
        EXPECT_THROW(FindCombinations(table, {target, 4, 3, 5}), std::invalid_argument) << target;
    // The limits themselves are accepted. Four parts of 1e12 Ω in series make 4e12, the nearest
    // these two values come to the upper limit.
    EXPECT_EQ(FindCombinations(table, {kTargetOhms.High, 4, 1, 5})[0].Ohms, 4e12);
    // Four parts of 1e-3 Ω in parallel make 2.5e-4, the smallest total within reach.
    EXPECT_EQ(FindCombinations(table, {kTargetOhms.Low, 4, 1, 5})[0].Ohms, 2.5e-4);
    TDividerRequest divider;
    for (const double vin : {kDividerVolts.High * 2, 1e308, kDividerVolts.Low / 2}) {
        // Only Vin changes from round to round; the other fields keep their defaults.
        divider.Vin = vin;
        EXPECT_THROW(FindDividers(table, divider), std::invalid_argument) << vin;
    }
}

TEST(Finder, SeriesValuesAreTheStandardTablesOverTheRange) {
    // The default range spans seven decades, and the power of ten that closes it counts as a value
    // too: 3 * 7 + 1 = 22 for E3.
    EXPECT_EQ(SeriesValues(TFinderSeries::E3).size(), 3u * 7 + 1);
    EXPECT_EQ(SeriesValues(TFinderSeries::E24).size(), 24u * 7 + 1);
    EXPECT_EQ(SeriesValues(TFinderSeries::E192).size(), 192u * 7 + 1);
    EXPECT_EQ(SeriesValues(TFinderSeries::E3, 1, 100),
              (std::vector<double>{1, 2.2, 4.7, 10, 22, 47, 100}));
    // Each value is its decimal rounded once, and the published entries hold.
    const std::vector<double> e12 = SeriesValues(TFinderSeries::E12, 1, 10);
    // Entry 11 is the last of the twelve values in the decade; the closing 10 comes after it.
    EXPECT_EQ(e12[11], 8.2);
    const std::vector<double> e24 = SeriesValues(TFinderSeries::E24, 0.1, 1);
    EXPECT_EQ(e24.front(), 0.1);
    // 0.27 has no exact double. Scaling 2.7 by a rounded 0.1 would round twice and could land
    // beside the literal.
    EXPECT_EQ(e24[10], 0.27);
    const std::vector<double> e96 = SeriesValues(TFinderSeries::E96, 1000, 9999);
    // The range ends at 9999, short of the next power of ten, so there is no extra value here.
    EXPECT_EQ(e96.size(), 96u);
    EXPECT_EQ(e96[65], 4750);
    const std::vector<double> e192 = SeriesValues(TFinderSeries::E192, 100, 999);
    // Rounding 10^(185/192) gives 9.19, but the published table has 9.20. A series worked out by
    // the formula alone fails here.
    EXPECT_EQ(e192[185], 920);
    EXPECT_EQ(SeriesValues(TFinderSeries::E48, 100, 999)[32], 464);
    // A range whose start lies above its end gives an empty list, not an exception.
    EXPECT_TRUE(SeriesValues(TFinderSeries::E6, 10, 1).empty());
    // Names are read in lower case too, and an unknown one gives an empty result.
    EXPECT_EQ(FinderSeriesNamed("e96"), TFinderSeries::E96);
    EXPECT_FALSE(FinderSeriesNamed("E7"));
}

TEST(Finder, ResultsCarryTotalErrorPartsFormulaAndWorstCase) {
    const TPartTable table(SeriesValues(TFinderSeries::E24));
    TFindRequest request{4700, 4, 6, 5};
    const std::vector<TCombination> results = FindCombinations(table, request);
    ASSERT_EQ(results.size(), 6u);
    // The standard value itself first, then exact pairs before exact triples.
    EXPECT_EQ(results[0].Network.Formula('.'), "4.7 kΩ");
    EXPECT_EQ(results[0].ErrorPercent, 0);
    // The worst case at ±5 %: 4700 * 0.95 and 4700 * 1.05.
    EXPECT_EQ(results[0].Low, 4465);
    EXPECT_EQ(results[0].High, 4935);
    EXPECT_TRUE(results[0].CoversTarget);
    for (size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].Ohms, 4700);
        EXPECT_LE(results[i - 1].Parts, results[i].Parts);
    }
    // With the single 4.7 kΩ already in first place, the next best is an exact pair such as 2.7 kΩ
    // + 2 kΩ.
    EXPECT_EQ(results[1].Parts, 2);

    // Joined with 220 Ω first, yet the canonical form puts the parallel group in front and the
    // larger part first inside it. That lets one network built in different ways read and compare
    // the same.
    const TNetwork net = Canonical(TNetwork::Join(
        TNetwork::Series, TNetwork::Single(220),
        TNetwork::Join(TNetwork::Parallel, TNetwork::Single(10000), TNetwork::Single(4700))));
    EXPECT_EQ(net.Formula('.'), "(10 kΩ ‖ 4.7 kΩ) + 220 Ω");
    EXPECT_EQ(net.Formula(','), "(10 kΩ ‖ 4,7 kΩ) + 220 Ω");
    // 10 kΩ ‖ 4.7 kΩ is 47e6 / 14700 = 3197.28 Ω. With 220 Ω it makes 3417.28 Ω, 0.508 % above the
    // 3400 Ω asked for.
    const TCombination c = MakeCombination(net, {3400, 3, 1, 1});
    EXPECT_EQ(c.Parts, 3);
    EXPECT_EQ(c.DistinctValues, 3);
    EXPECT_EQ(c.Network.PartValues(), (std::vector<double>{10000, 4700, 220}));
    EXPECT_NEAR(c.Ohms, (47e6 / 14700 + 220), 1e-9);
    EXPECT_NEAR(c.ErrorPercent, 0.5082, 1e-4);
    EXPECT_NEAR(c.Low, (47e6 / 14700 + 220) * 0.99, 1e-9);
    EXPECT_TRUE(c.CoversTarget); // 0.5 % off, 1 % parts
    // At 0.1 % the lowest total is 3417.28 * 0.999 = 3413.9 Ω, still above 3400, so the target is
    // not covered.
    EXPECT_FALSE(MakeCombination(net, {3400, 3, 1, 0.1}).CoversTarget);
}

TEST(Finder, ExcludedValuesAndBadRequests) {
    const std::vector<double> e24 = SeriesValues(TFinderSeries::E24);
    // Without 4700 the finder must build the target from other parts, and without 2000 the exact
    // pair 2.7 kΩ + 2 kΩ is gone as well.
    const std::vector<double> excluded{4700, 2000};
    const TPartTable table(WithoutValues(e24, excluded));
    EXPECT_EQ(table.Values().size(), e24.size() - 2);
    const std::vector<TCombination> results = FindCombinations(table, {4700, 2, 3, 5});
    for (const TCombination& r : results)
        for (const double part : r.Network.PartValues())
            EXPECT_TRUE(part != 4700 && part != 2000) << r.Network.Formula('.').toStdString();

    // One field is out of bounds in each of these three: a target of zero, more than four parts,
    // and no results asked for.
    EXPECT_THROW(FindCombinations(table, {0, 2, 3, 5}), std::invalid_argument);
    EXPECT_THROW(FindCombinations(table, {100, 5, 3, 5}), std::invalid_argument);
    EXPECT_THROW(FindCombinations(table, {100, 2, 0, 5}), std::invalid_argument);
    EXPECT_THROW(TPartTable({}), std::invalid_argument);
    EXPECT_THROW(TPartTable({-1, 10}), std::invalid_argument);
    // Fifteen decades of E192 are 192 * 15 + 1 = 2881 values, more than a table takes.
    EXPECT_THROW(TPartTable(SeriesValues(TFinderSeries::E192, 1e-3, 1e12)), std::invalid_argument);
    TDividerRequest divider;
    // A ratio of 1 would need an R1 of zero ohms, which no part has.
    divider.Ratio = 1;
    EXPECT_THROW(FindDividers(table, divider), std::invalid_argument);

    // The flag is already set when the search starts, and a cancelled search returns an empty list
    // and does not throw.
    const std::atomic<bool> cancelled{true};
    EXPECT_TRUE(FindCombinations(table, {4321, 4, 5, 5}, &cancelled).empty());
}

TEST(Finder, DividerResultsCarryVoutCurrentAndWorstCase) {
    const TPartTable table(SeriesValues(TFinderSeries::E24));
    TDividerRequest request;
    request.Ratio = 0.5;
    request.Vin = 10;
    request.Top = 3;
    request.TotalMin = 15000;
    request.TotalMax = 25000;
    const std::vector<TDivider> results = FindDividers(table, request);
    ASSERT_EQ(results.size(), 3u);
    // Exact halves of two parts, within the total range (7.5k + 7.5k to 12k + 12k).
    for (const TDivider& d : results) {
        EXPECT_EQ(d.R1.Ohms, d.R2.Ohms);
        EXPECT_EQ(d.Parts, 2);
        EXPECT_EQ(d.Vout, 5);
        // Vin over the sum of the legs. The legs are equal, so doubling R1 gives that sum exactly.
        EXPECT_EQ(d.Current, 10 / (2 * d.R1.Ohms));
        // The lowest output has R2 at 95 % and R1 at 105 %: 10 * 0.95 / (0.95 + 1.05) = 4.75 V.
        // The highest has them the other way round.
        EXPECT_NEAR(d.VoutLow, 10 * 0.95 / 2, 1e-12);
        EXPECT_NEAR(d.VoutHigh, 10 * 1.05 / 2, 1e-12);
        // The ends belong to the range: 7.5 kΩ + 7.5 kΩ is 15000 Ω exactly and is allowed.
        EXPECT_GE(d.R1.Ohms + d.R2.Ohms, 15000);
        EXPECT_LE(d.R1.Ohms + d.R2.Ohms, 25000);
    }
}

TEST(Finder, StockListsNameTheLineThatIsNoValue) {
    SetDecimalSeparatorForTesting('.');
    const TStockList good = ReadStockList("4k7\n# drawer 2\n\n  10k  # spare\n1R0\n4700\n");
    EXPECT_EQ(good.BadLine, 0);
    // Four entries give three values: 4k7 and 4700 are the same one, and the list comes out in
    // ascending order whatever the order in the file.
    EXPECT_EQ(good.Values, (std::vector<double>{1, 4700, 10000}));
    struct Case {
        const char* text;
        int line;
        const char* bad;
        // Tells a number that reads well but lies outside the range of parts from text that is no
        // resistance. Zero and negative numbers count as the second kind.
        bool beyond = false;
    };
    const Case cases[] = {{"4k7\n10k\nabc\n", 3, "abc"},
                          {"0\n", 1, "0"},
                          {"1k\n-5\n", 2, "-5"},
                          {"1k\n4k7k\n", 2, "4k7k"},
                          {"1k\n1e200\n", 2, "1e200", true},
                          {"1e308\n", 1, "1e308", true},
                          {"1e999\n", 1, "1e999", true},
                          {"1e306G\n", 1, "1e306G", true},
                          {"1k\n0.5m\n", 2, "0.5m", true},
                          {"1001G\n", 1, "1001G", true}};
    for (const Case& c : cases) {
        const TStockList stock = ReadStockList(c.text);
        EXPECT_EQ(stock.BadLine, c.line) << c.text;
        EXPECT_EQ(stock.BadText, c.bad);
        EXPECT_EQ(stock.BadIsBeyondParts, c.beyond) << c.text;
        // One bad line empties the whole list: the 1k read before it is not kept.
        EXPECT_TRUE(stock.Values.empty());
    }
    // Both ends of the range are allowed, and a small m means milli.
    EXPECT_EQ(ReadStockList("1m\n1000G\n").Values, (std::vector<double>{1e-3, 1e12}));
    // Withdraws the separator set at the start, which would otherwise carry over into later tests.
    // The checks above do not end the test early, so this line is reached after a failed one too.
    SetDecimalSeparatorForTesting(QChar());
}

} // namespace
