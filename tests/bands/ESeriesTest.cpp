// The E-series tables and the nearest-entry search.
#include "bands/core/ESeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Copies the span into a vector, which compares with == and prints in a failure message.
std::vector<int> Table(TESeries series) {
    const std::span<const int> t = SeriesTable(series);
    return {t.begin(), t.end()};
}

// The decade's rounded geometric progression, which the published lists
// follow except where noted below.
std::vector<int> Progression(int count, double first) {
    // Entry i is first * 10^(i / count), rounded: with count 24 and first 10, entry 10 is 26.1 and
    // becomes 26.
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(static_cast<int>(std::lround(first * std::pow(10.0, double(i) / count))));
    return values;
}

TEST(ESeries, TablesAreThePublishedLists) {
    EXPECT_EQ(Table(esE6), (std::vector<int>{10, 15, 22, 33, 47, 68}));
    EXPECT_EQ(Table(esE12), (std::vector<int>{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82}));

    // E24 departs from the progression at 27..47 and 82; E192 only at 920.
    std::vector<int> e24 = Progression(24, 10);
    for (auto [index, published] :
         {std::pair{10, 27}, {11, 30}, {12, 33}, {13, 36}, {14, 39}, {15, 43}, {16, 47}, {22, 82}})
        e24[static_cast<size_t>(index)] = published;
    EXPECT_EQ(Table(esE24), e24);
    std::vector<int> e192 = Progression(192, 100);
    // Pins the raw value before it is replaced, so the override is known to be a real departure:
    // 100 * 10^(185/192) is 919.48.
    ASSERT_EQ(e192[185], 919);
    e192[185] = 920;
    EXPECT_EQ(Table(esE192), e192);

    // E96 and E48 are every second and every fourth entry of E192; the override at odd index 185
    // reaches neither.
    std::vector<int> e96, e48;
    for (size_t i = 0; i < e192.size(); ++i) {
        if (i % 2 == 0) e96.push_back(e192[i]);
        if (i % 4 == 0) e48.push_back(e192[i]);
    }
    EXPECT_EQ(Table(esE96), e96);
    EXPECT_EQ(Table(esE48), e48);
    EXPECT_EQ(e96.back(), 976);
    EXPECT_EQ(e48.back(), 953);
}

TEST(ESeries, NearestEntryPrefersTheSmallerOnTiesAndStaysInTheDecade) {
    struct Case {
        TESeries series;
        double target;
        int expected;
    };
    // E6 at 40 is 7 away from both 33 and 47 and gives 33. E6 at 99 gives 68, although 100 in the
    // next decade is nearer.
    const Case cases[] = {
        {esE6, 40, 33},     {esE6, 40.1, 47},     {esE12, 30, 27},  {esE24, 30, 30},
        {esE48, 470, 464},  {esE96, 470, 475},    {esE6, 0, 10},    {esE6, 99, 68},
        {esE24, 99, 91},    {esE192, 999, 988},   {esE192, 0, 100}, {esE6, 47.5, 47},
        {esE48, 1000, 953}, {esE192, 919.5, 920},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestSeriesValue(SeriesTable(c.series), c.target), c.expected)
            << "series " << c.series << " target " << c.target;
}

} // namespace
