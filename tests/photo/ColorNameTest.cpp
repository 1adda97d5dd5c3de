/*
 * Checks where NamePixelColor changes its answer, by passing it the RGB triple of each table row
 * and comparing the returned text with the row's name. Where two rows sit one step apart, moving
 * the limit between them fails a row: 108 in all three channels gives no name, 109 and 147 give
 * Gray, and 148 gives none again.
 */
#include "photo/core/ColorName.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    // The rows fill these fields by position, so the order here must stay red, green, blue, name.
    int r, g, b;
    // Exact text expected back; "-" means the colour lies in no box.
    const char* name;
};

// The edges of every box, with the colour just outside it, and the flat
// swatch colours of the picker strip.
constexpr Case kCases[] = {
    {64, 64, 64, "Black"},
    {65, 64, 64, "-"},
    {0, 0, 0, "Black"},
    {110, 30, 30, "-"},
    {111, 30, 30, "Brown"},
    {159, 54, 54, "Brown"},
    {160, 30, 30, "-"},
    {130, 55, 30, "-"},
    {170, 30, 30, "-"},
    {171, 74, 74, "Red"},
    {255, 0, 0, "Red"},
    {200, 75, 0, "-"},
    {255, 165, 0, "Orange"},
    {255, 155, 0, "-"},
    {255, 234, 40, "Yellow"},
    {255, 220, 40, "Yellow"},
    {255, 235, 0, "Yellow"},
    {255, 255, 0, "Yellow"},
    {200, 255, 0, "-"},
    {255, 255, 45, "-"},
    {0, 128, 0, "Green"},
    {44, 234, 44, "Green"},
    {0, 110, 0, "-"},
    {0, 235, 0, "-"},
    {0, 0, 255, "Blue"},
    {94, 94, 221, "Blue"},
    {0, 0, 220, "-"},
    {95, 0, 255, "-"},
    {128, 0, 255, "Violet"},
    {127, 44, 171, "Violet"},
    {126, 0, 255, "-"},
    {160, 0, 255, "-"},
    {140, 0, 170, "-"},
    {109, 109, 109, "Gray"},
    {128, 128, 128, "Gray"},
    {147, 147, 147, "Gray"},
    {108, 108, 108, "-"},
    {148, 148, 148, "-"},
    {192, 192, 192, "-"},
    {231, 231, 231, "White"},
    {255, 255, 255, "White"},
    {230, 230, 230, "-"},
    // swatches Black .. White of the picker strip; gold and silver have no name
    {0x24, 0x24, 0x24, "Black"},
    {0x8A, 0x20, 0x20, "Brown"},
    {0xF0, 0x23, 0x23, "Red"},
    {0xED, 0xBE, 0x0E, "Orange"},
    {0xF0, 0xEF, 0x0E, "Yellow"},
    {0x0E, 0x8A, 0x0E, "Green"},
    {0x20, 0x20, 0xF2, "Blue"},
    {0x8F, 0x13, 0xF5, "Violet"},
    {0x88, 0x88, 0x88, "Gray"},
    {0xF3, 0xF3, 0xF3, "White"},
};

TEST(ColorName, BoxEdgesAndSwatches) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows every row a moved limit
    // breaks; the printed triple tells which row failed.
    for (const Case& c : kCases)
        EXPECT_EQ(NamePixelColor(c.r, c.g, c.b).toStdString(), c.name)
            << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

} // namespace
