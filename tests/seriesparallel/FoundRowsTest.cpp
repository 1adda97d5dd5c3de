// The finder's answers as the table writes them, and the stock file messages.
#include "seriesparallel/core/FoundRows.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Below 0.01 % the error is written in ppm with two decimals, from there on in percent with three.
// One ppm is 0.0001 %, so 0.000193 % reads +1.93 ppm. An exact zero carries no sign.
TEST(FoundRows, TheErrorKeepsOneNotationPerMagnitude) {
    const struct {
        double percent;
        char separator;
        const char* text;
    } cases[] = {
        {0, '.', "0.00 ppm"},          {-2.27e-5, '.', "-0.23 ppm"}, {0.000193, '.', "+1.93 ppm"},
        {-0.00271, '.', "-27.10 ppm"}, {1e-9, '.', "+0.00 ppm"}, // not an exact hit, and says so
        {0.00999, '.', "+99.90 ppm"},  {0.01, '.', "+0.010 %"},  // from here in percent
        {-0.0387, '.', "-0.039 %"},    {0.283, ',', "+0,283 %"},     {-33.3333, '.', "-33.333 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText(c.percent, QChar(c.separator)).toStdString(), c.text) << c.percent;
}

TEST(FoundRows, ARowHasItsNetworkValueErrorAndRange) {
    TFindRequest request{5432.1, 2, 10, 5};
    const TCombination found =
        MakeCombination(Canonical(TNetwork::Join(TNetwork::Parallel, TNetwork::Single(27e3),
                                                 TNetwork::Single(6.8e3))),
                        request);
    // 27 kΩ ‖ 6.8 kΩ is 183.6e6 / 33800 = 5431.953 Ω, 0.147 Ω below the target or -27.12 ppm. At
    // ±5 % it runs from 5160 to 5704 Ω, written with the zeros at the end dropped.
    const TFoundRow row = FoundRow(found, '.');
    EXPECT_EQ(row.Network, "27 kΩ ‖ 6.8 kΩ");
    EXPECT_EQ(row.Value, "5.432 kΩ");
    EXPECT_EQ(row.Error, "-27.12 ppm");
    EXPECT_EQ(row.Range, "5.16–5.7 kΩ");
    EXPECT_EQ(row.Line(), "27 kΩ ‖ 6.8 kΩ\t5.432 kΩ\t-27.12 ppm\t5.16–5.7 kΩ");
    // Ends in two units name both.
    EXPECT_EQ(RangeText(950, 1050, ','), "950 Ω–1,05 kΩ");
    EXPECT_EQ(AnswerLine(5432.1, "E24", 3, '.'), "5.4321 kΩ · E24 · up to 3 parts");
    EXPECT_EQ(AnswerLine(47, "mine.txt", 1, '.'), "47 Ω · mine.txt · 1 part");
}

TEST(FoundRows, AStockListThatCannotBeUsedIsNamedByFileAndLine) {
    // Takes a text through the reader and the message writer; an empty answer means that the list
    // can be used.
    const auto problem = [](const char* text) {
        return StockListProblem("stock.txt", ReadStockList(QString::fromUtf8(text))).toStdString();
    };
    // Comment lines are counted, so the number matches what an editor shows.
    EXPECT_EQ(problem("10k\n# spares\nten k\n"), "stock.txt:3: 'ten k' is not a resistance");
    EXPECT_EQ(problem("1k\n0.1m\n"),
              "stock.txt:2: '0.1m' is beyond the values of parts (1 mΩ to 1000 GΩ)");
    EXPECT_EQ(problem("# none yet\n\n"), "stock.txt holds no values");
    // What the file holds is shown, not obeyed: control characters and
    // length are tamed.
    EXPECT_EQ(problem("1\x1b[2Jk\n"), "stock.txt:1: '1?[2Jk' is not a resistance");
    // Forty characters of the hundred are kept, and the ellipsis marks the cut.
    EXPECT_EQ(problem(std::string(100, 'x').c_str()),
              "stock.txt:1: '" + std::string(40, 'x') + "…' is not a resistance");
    EXPECT_EQ(problem("1k\n2k2\n"), "");
}

} // namespace
