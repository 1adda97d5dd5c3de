// The arithmetic of the total; the texts are exercised through the page.
#include "seriesparallel/core/Total.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace {

TEST(Total, ParallelFormsProductAndSumInExtendedPrecision) {
    // Held in doubles, the product and sum round twice and give ...557.
    EXPECT_EQ(CalculateTotal(47.793, 38.335, false), 21.272346449470554);
    // Product and sum beyond the range of a double, the quotient within it.
    EXPECT_EQ(CalculateTotal(1e200, 1e200, false), 5e199);
    EXPECT_EQ(CalculateTotal(DBL_MAX, DBL_MAX, false), DBL_MAX / 2);
    EXPECT_EQ(CalculateTotal(-4, 4, false), 0); // no division by zero
    EXPECT_EQ(CalculateTotal(DBL_MAX, 1, true), DBL_MAX);
}

TEST(Total, ResultsBeyondTheRangeOfADoubleAreFailures) {
    const auto overflows = [](auto calculation) {
        try {
            calculation();
        } catch (const std::runtime_error& e) {
            return std::string(e.what()) == "Floating point overflow";
        }
        return false;
    };
    EXPECT_TRUE(overflows([] { CalculateTotal(DBL_MAX, DBL_MAX, true); }));
    EXPECT_TRUE(overflows([] { CalculateTotal(-DBL_MAX, -1e300, true); }));
    // A sum that nearly cancels: the quotient itself leaves the range.
    EXPECT_TRUE(overflows([] { CalculateTotal(1e300, -std::nextafter(1e300, 0.0), false); }));
    EXPECT_TRUE(overflows([] { ToOhms(1e300, 4); }));
    EXPECT_EQ(ToOhms(1e300, 0), 1e297);
    EXPECT_EQ(ToOhms(4.7, 2), 4700);
}

} // namespace
