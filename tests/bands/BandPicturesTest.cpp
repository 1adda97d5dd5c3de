// The Color Code pictures: the swatch colours the pickers and the photo
// readout rely on, and the shading of the band strips.
#include "foundation/widgets/StoredPicture.h"
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// RGB32 gives the pictures one pixel layout whatever format they are stored in. Its pixel() values
// carry 0xFF in the top byte, so the tests mask with 0xFFFFFF before comparing with six-digit
// constants.
QImage Asset(const char* name) {
    return StoredPicture(QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
}

// The photo page's colour names, re-stated here so that the strip can be
// checked against them: a later matching rule wins, "-" when none matches.
std::string ColorName(int r, int g, int b) {
    struct Rule {
        const char* name;
        int rLow, rHigh, gLow, gHigh, bLow, bHigh; // exclusive bounds
    };
    // With exclusive bounds, -1 and 256 leave a side open: Red takes r from 171 to 255. Orange and
    // Yellow overlap, so their order counts: (240, 220, 14) fits both and comes out as Yellow.
    static constexpr Rule rules[] = {
        {"Black", -1, 65, -1, 65, -1, 65},      {"Brown", 110, 160, -1, 55, -1, 55},
        {"Red", 170, 256, -1, 75, -1, 75},      {"Orange", 170, 256, 155, 235, -1, 75},
        {"Yellow", 200, 256, 200, 256, -1, 45}, {"Green", -1, 45, 110, 235, -1, 45},
        {"Blue", -1, 95, -1, 95, 220, 256},     {"Violet", 126, 160, -1, 45, 170, 256},
        {"Gray", 108, 148, 108, 148, 108, 148}, {"White", 230, 256, 230, 256, 230, 256}};
    std::string name = "-";
    // The loop runs to the end without a break, which is what lets a later rule replace an earlier
    // match.
    for (const Rule& rule : rules)
        if (r > rule.rLow && r < rule.rHigh && g > rule.gLow && g < rule.gHigh && b > rule.bLow &&
            b < rule.bHigh)
            name = rule.name;
    return name;
}

// Index c is the swatch whose left edge is at x = c * 25, and kNames runs in the same order. The
// strips have twelve swatches; the metals at 10 and 11 have no entry here, so loops over this
// table must stop at 10.
const std::array<QRgb, 10> kFlat{0x242424, 0x8A2020, 0xF02323, 0xEDBE0E, 0xF0EF0E,
                                 0x0E8A0E, 0x2020F2, 0x8F13F5, 0x888888, 0xF3F3F3};
const char* const kNames[] = {"Black", "Brown", "Red",    "Orange", "Yellow",
                              "Green", "Blue",  "Violet", "Gray",   "White"};

// Plain unweighted sum from 0 to 765, so a grey level g counts as 3 * g in the limits below.
int Brightness(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

TEST(BandPictures, SwatchStripHasTheFlatColoursAndUnnamedMetals) {
    const QImage strip = Asset("colors");
    for (int c = 0; c < 10; ++c) {
        // Ties the table to the naming rules first; the exact pixel match that follows then
        // carries the names over to the strip itself.
        ASSERT_EQ(ColorName(qRed(kFlat[c]), qGreen(kFlat[c]), qBlue(kFlat[c])), kNames[c]);
        for (int x = c * 25; x < c * 25 + 25; ++x)
            for (int y = 0; y < 70; ++y)
                ASSERT_EQ(strip.pixel(x, y) & 0xFFFFFF, kFlat[c]) << x << "," << y;
    }
    for (int x = 250; x < 300; ++x)
        for (int y = 0; y < 70; ++y) {
            // The metals vary from pixel to pixel, so all 50 columns are checked: a single pixel
            // inside one of the ten rules would give that spot a colour name.
            const QRgb p = strip.pixel(x, y);
            ASSERT_EQ(ColorName(qRed(p), qGreen(p), qBlue(p)), "-") << x << "," << y;
        }
    // Both metals lighten from left to right, gold orange and silver grey.
    for (int left : {250, 275}) {
        // Whole columns are summed, so one odd pixel cannot decide the direction of the gradient.
        int first = 0, last = 0;
        for (int y = 0; y < 70; ++y) {
            first += Brightness(strip.pixel(left, y));
            last += Brightness(strip.pixel(left + 24, y));
        }
        // 70 rows times 60 asks for an average rise of more than 60 per pixel, about 20 in each
        // channel, between the first and last column of the swatch.
        EXPECT_LT(first + 70 * 60, last) << left;
    }
    // The middle of each metal swatch: 250 + 12 and 275 + 12, halfway down the 70 rows.
    const QRgb gold = strip.pixel(262, 35), silver = strip.pixel(287, 35);
    EXPECT_GT(qRed(gold), qGreen(gold));
    EXPECT_GT(qGreen(gold), qBlue(gold));
    EXPECT_LE(std::abs(qRed(silver) - qBlue(silver)), 4);
}

TEST(BandPictures, BandStripsAreLitCylinders) {
    // The peak rows are inclusive at both ends: 22 to 27 is a plateau of six rows, 26 to 26 a
    // single row.
    struct Strip {
        const char* name;
        int height, peakFirst, peakLast;
    };
    for (const Strip& s : {Strip{"mici", 70, 22, 27}, Strip{"mari", 80, 26, 26}}) {
        const QImage strip = Asset(s.name);
        ASSERT_EQ(strip.size(), QSize(300, s.height));
        EXPECT_EQ(strip.pixel(0, 0) & 0xFFFFFF, 0x272727u) << s.name;
        EXPECT_EQ(strip.pixel(0, s.peakFirst) & 0xFFFFFF, 0x6C6C6Cu) << s.name;
        for (int c = 0; c < 12; ++c) {
            // Every column of a swatch alike.
            for (int x = c * 25 + 1; x < c * 25 + 25; ++x)
                for (int y = 0; y < s.height; ++y)
                    ASSERT_EQ(strip.pixel(x, y), strip.pixel(c * 25, y))
                        << s.name << " " << x << "," << y;
            // Lighter row by row down to the peak rows, darker after them.
            std::vector<int> brightness;
            for (int y = 0; y < s.height; ++y)
                brightness.push_back(Brightness(strip.pixel(c * 25, y)));
            // Taken from the column itself, since the peak brightness differs from colour to
            // colour; only the rows where it lies are fixed.
            const int peak = *std::max_element(brightness.begin(), brightness.end());
            for (int y = s.peakFirst; y <= s.peakLast; ++y)
                EXPECT_EQ(brightness[y], peak) << s.name << " " << c;
            // Equal neighbours are allowed because shading in whole colour steps can repeat a
            // value. A completely flat column would pass both row loops, and the checks of the
            // first and last row against the peak rule that out.
            for (int y = 1; y <= s.peakFirst; ++y)
                EXPECT_LE(brightness[y - 1], brightness[y]) << s.name << " " << c;
            for (int y = s.peakLast + 1; y < s.height; ++y)
                EXPECT_GE(brightness[y - 1], brightness[y]) << s.name << " " << c;
            EXPECT_LT(brightness.front(), peak) << s.name << " " << c;
            EXPECT_LT(brightness.back(), peak) << s.name << " " << c;
            // Top and bottom rows near the swatch colour.
            if (c < 10)
                for (int y : {0, s.height - 1}) {
                    // Adds up the three channel differences. For black the top row is 0x272727
                    // against the flat 0x242424, which gives 3 + 3 + 3 = 9, within the 15 allowed.
                    const QRgb p = strip.pixel(c * 25, y);
                    EXPECT_LE(std::abs(qRed(p) - qRed(kFlat[c])) +
                                  std::abs(qGreen(p) - qGreen(kFlat[c])) +
                                  std::abs(qBlue(p) - qBlue(kFlat[c])),
                              15)
                        << s.name << " " << c << " row " << y;
                }
        }
    }
}

TEST(BandPictures, ResistorLiesOnAShadedGreyGround) {
    const QImage r = Asset("resistor");
    for (QPoint p : {QPoint(0, 0), QPoint(499, 150), QPoint(250, 299), QPoint(0, 299)})
        EXPECT_EQ(r.pixel(p) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(r.pixel(250, 1) & 0xFFFFFF, 0xE5E2E6u);
    EXPECT_EQ(r.pixel(250, 298) & 0xFFFFFF, 0xBFBFBFu);
    // Leads dark grey; body beige on the caps from y 111 to 188, narrower between.
    for (QPoint p : {QPoint(30, 150), QPoint(100, 150), QPoint(400, 150), QPoint(470, 150)})
        EXPECT_LT(Brightness(r.pixel(p)), 3 * 0x80) << p.x();
    // Column 29 is still light ground while column 30 is already lead, which fixes the left end of
    // the lead to the pixel.
    EXPECT_GT(Brightness(r.pixel(29, 150)), 3 * 0xB0);
    // The strict order red, green, blue keeps the greys out: 0x808080 has equal channels, and the
    // ground's 0xE5E2E6 fails because its blue is above its green.
    auto beige = [&](int x, int y) {
        const QRgb c = r.pixel(x, y);
        return qRed(c) > qGreen(c) && qGreen(c) > qBlue(c) && qBlue(c) > 120;
    };
    // Rows 111 to 188 make 78 rows. Testing the row just outside each edge as well pins the cap's
    // height exactly, and columns 185 and 317 are the last ones before the body narrows.
    for (int x : {150, 185, 317, 350}) {
        EXPECT_TRUE(beige(x, 111) && beige(x, 188)) << x;
        EXPECT_FALSE(beige(x, 110) || beige(x, 189)) << x;
    }
    // Rows 117 to 183 make 67 rows, starting right beside the caps at columns 186 and 316.
    for (int x : {186, 250, 316}) {
        EXPECT_TRUE(beige(x, 117) && beige(x, 183)) << x;
        EXPECT_FALSE(beige(x, 116) || beige(x, 184)) << x;
    }
    EXPECT_TRUE(beige(110, 150) && beige(391, 150));
    EXPECT_FALSE(beige(109, 150) || beige(392, 150));
}

} // namespace
