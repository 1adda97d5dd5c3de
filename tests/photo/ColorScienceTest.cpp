#include "photo/core/ColorScience.h"
#include "photo/core/PictureView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace BandReader;

// Reference CIELAB values of sRGB colours under D65.
TEST(ColorScience, SrgbToLab) {
    const struct {
        TSrgb8 rgb;
        TLab lab;
    } cases[] = {
        {{255, 255, 255}, {100, 0, 0}},          {{0, 0, 0}, {0, 0, 0}},
        {{128, 128, 128}, {53.59, 0, 0}},        {{255, 0, 0}, {53.24, 80.09, 67.20}},
        {{0, 255, 0}, {87.73, -86.18, 83.18}},   {{0, 0, 255}, {32.30, 79.19, -107.86}},
        {{210, 180, 140}, {74.97, 5.02, 24.42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
        const TLab lab = ToLab(ToLinear(c.rgb));
        EXPECT_NEAR(lab.L, c.lab.L, 0.1);
        EXPECT_NEAR(lab.a, c.lab.a, 0.1);
        EXPECT_NEAR(lab.b, c.lab.b, 0.1);
        // The table and the formula agree, and CIELAB leads back to the colour.
        const TRgb table = ToLinear(c.rgb), formula = SrgbToLinear(c.rgb);
        EXPECT_EQ(table.r, formula.r);
        EXPECT_EQ(table.b, formula.b);
        const TRgb back = LabToLinear(lab);
        EXPECT_NEAR(back.r, table.r, 2e-3);
        EXPECT_NEAR(back.g, table.g, 2e-3);
        EXPECT_NEAR(back.b, table.b, 2e-3);
    }
    // Outside sRGB, linear light is cut at zero rather than going negative.
    const TRgb outside = LabToLinear({50, -120, 0});
    EXPECT_EQ(outside.r, 0);
    EXPECT_GT(outside.g, 0);
}

// Shading moves lightness most, so it counts less than a turn of colour;
// hue alone ignores both lightness and chroma.
TEST(ColorScience, DistanceAndHue) {
    const TLab base{50, 20, 20};
    EXPECT_DOUBLE_EQ(Distance(base, {60, 20, 20}), 8);
    EXPECT_DOUBLE_EQ(Distance(base, {50, 20, 30}), 10);
    EXPECT_DOUBLE_EQ(Distance(base, {50, 26, 28}), 10);
    EXPECT_NEAR(HueDifference(base, {30, 40, 40}), 0, 1e-9);   // darker, more vivid
    EXPECT_NEAR(HueDifference(base, {50, 20, -20}), 40, 1e-9); // same chroma, turned
    EXPECT_GT(HueDifference({40, 50, 30}, {35, 25, 25}), 5);   // red against brown
}

// Every read goes through the view: RGB of the pixel, the nearest edge pixel
// outside the picture, rows found by the picture's own stride.
TEST(PictureView, ReadsPixelsClampedToTheEdges) {
    constexpr int w = 3, h = 2, stride = 5 * 4; // rows padded past their pixels
    std::vector<TPixel> data(static_cast<size_t>(stride / 4 * h), PixelOf(1, 2, 3));
    const auto at = [&](int x, int y) -> TPixel& { return data[static_cast<size_t>(y * 5 + x)]; };
    at(0, 0) = PixelOf(10, 20, 30);
    at(2, 0) = PixelOf(40, 50, 60);
    at(0, 1) = PixelOf(70, 80, 90);
    at(2, 1) = PixelOf(200, 210, 220);
    const TPicture picture(w, h, stride, reinterpret_cast<std::uint8_t*>(data.data()), nullptr);
    const TPictureView view(picture);
    EXPECT_EQ(view.Width(), 3);
    EXPECT_EQ(view.Height(), 2);
    const struct {
        int x, y;
        TSrgb8 want;
    } cases[] = {
        {0, 0, {10, 20, 30}},    {2, 0, {40, 50, 60}},  {0, 1, {70, 80, 90}},
        {2, 1, {200, 210, 220}}, {1, 1, {1, 2, 3}},     {-5, -5, {10, 20, 30}},
        {9, 0, {40, 50, 60}},    {-1, 7, {70, 80, 90}}, {3, 2, {200, 210, 220}},
    };
    for (const auto& c : cases) {
        const TSrgb8 p = view.At(c.x, c.y);
        EXPECT_EQ(p.r, c.want.r) << c.x << "," << c.y;
        EXPECT_EQ(p.g, c.want.g) << c.x << "," << c.y;
        EXPECT_EQ(p.b, c.want.b) << c.x << "," << c.y;
    }
}

} // namespace
