#include "photo/core/ColorName.h"

#include <array>

namespace {

// Open interval lo < v < hi on one channel.
struct Range {
    int lo, hi;
    constexpr bool Holds(int v) const { return lo < v && v < hi; }
};
constexpr int kBelow = -1;  // "v < hi": nothing below 0 to exclude
constexpr int kAbove = 256; // "v > lo": channels never reach 256

struct NamedBox {
    const char* name;
    Range red, green, blue;
};

// Tested in this order; a later box that also holds the colour wins (only
// Yellow overlaps, with Orange). The bounds are strict.
constexpr std::array<NamedBox, 10> kBoxes{{
    {"Black", {kBelow, 65}, {kBelow, 65}, {kBelow, 65}},
    {"Brown", {110, 160}, {kBelow, 55}, {kBelow, 55}},
    {"Red", {170, 256}, {kBelow, 75}, {kBelow, 75}},
    {"Orange", {170, 256}, {155, 235}, {kBelow, 75}},
    {"Yellow", {200, kAbove}, {200, kAbove}, {kBelow, 45}},
    {"Green", {kBelow, 45}, {110, 235}, {kBelow, 45}},
    {"Blue", {kBelow, 95}, {kBelow, 95}, {220, kAbove}},
    {"Violet", {126, 160}, {kBelow, 45}, {170, kAbove}},
    {"Gray", {108, 148}, {108, 148}, {108, 148}},
    {"White", {230, kAbove}, {230, kAbove}, {230, kAbove}},
}};

} // namespace

QString NamePixelColor(int red, int green, int blue) {
    const char* name = "-";
    for (const NamedBox& box : kBoxes)
        if (box.red.Holds(red) && box.green.Holds(green) && box.blue.Holds(blue)) name = box.name;
    return QString::fromLatin1(name);
}
