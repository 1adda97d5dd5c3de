// The desktop's scale factor: Xft.dpi read from the X resource database, and
// the whole factor the window is scaled by.
#include "foundation/core/DisplayScale.h"

#include <gtest/gtest.h>

TEST(DisplayScale, ReadsXftDpiFromTheResourceDatabase) {
    const struct {
        const char* resources;
        double dpi;
    } cases[] = {
        {"", 0},
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi: 120.5", 120.5},              // no final line break
        {"  Xft.dpi :\t96\n", 96},              // blanks around the name
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192}, // the last one wins
        {"Xft.dpi:\t\n", 0},
        {"Xft.dpi:\tlarge\n", 0},
        {"Xft.dpi:\t-96\n", 0},
        {"Xft.dpis:\t192\n", 0},
        {"Xft.dpi.extra:\t192\n", 0},
        {"*dpi:\t192\nXft.hinting:\t1\n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XftDpi(c.resources), c.dpi) << c.resources;
}

TEST(DisplayScale, RoundsToAWholeFactorFromHalfwayUp) {
    const struct {
        double dpi;
        int factor;
    } cases[] = {{0, 1},   {72, 1},  {96, 1},  {120, 1}, {143.9, 1}, {144, 2},  {192, 2},
                 {239, 2}, {240, 3}, {288, 3}, {384, 4}, {768, 8},   {5000, 8}, {-96, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(WholeScaleFactor(c.dpi), c.factor) << c.dpi;
}
