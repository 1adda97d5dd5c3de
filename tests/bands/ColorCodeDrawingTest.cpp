// The bands painted onto the resistor: each a 20-pixel slice of the shaded
// strip for its colour, copied unscaled to its place for the band count.
#include "ColorCodePage.h"
#include "foundation/widgets/StoredPicture.h"

#include <QPainter>

#include <vector>

namespace {

using namespace colorcode;
using ColorCodeDrawing = UiTest;

// One expected slice. The rows end at 111 + 78 - 1 = 188 and 117 + 67 - 1 = 183, the lower edges
// of the cap and of the narrow body.
struct Band {
    TBandColor color;
    bool endCap; // cut from `mari` (78 rows at y 111), else `mici` (67 rows at y 117)
    int left;
};

// Builds the wanted picture without the page's painting code. It starts from a copy of the bare
// resistor, so the stored picture stays usable as the reference for the next case.
QImage Expected(TForm3& f, const std::vector<Band>& bands) {
    QImage drawing = Ui(f).resistor->Picture().copy();
    QPainter painter(&drawing);
    // Source mode replaces the pixels instead of blending them, so the result holds the strip's
    // own values.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Band& band : bands) {
        const QImage& strip = band.endCap ? Ui(f).mari->Picture() : Ui(f).mici->Picture();
        // Colours count from 1, so Y = 5 starts at x 100 and the slice takes columns 100 to 119 of
        // the 25-pixel swatch.
        const QRect source((band.color - 1) * 25, 0, 20, band.endCap ? 78 : 67);
        painter.drawImage(QPoint(band.left, band.endCap ? 111 : 117), strip, source);
    }
    return drawing;
}

// Both column bounds are inclusive, and the full height of 300 rows is compared, so paint above or
// below the body counts too.
bool ColumnsUntouched(TForm3& f, int from, int to) {
    const QImage& drawing = PageUi(f).Image4->Picture();
    const QImage& bare = Ui(f).resistor->Picture();
    for (int x = from; x <= to; ++x)
        for (int y = 0; y < 300; ++y)
            if (drawing.pixel(x, y) != bare.pixel(x, y)) return false;
    return true;
}

TEST_F(ColorCodeDrawing, EachBandCountPaintsItsSlicesAtTheirPlaces) {
    TForm3& f = Form();
    struct Case {
        int count;
        std::vector<Band> bands;
    };
    // A band's place in its list is the position it is picked at. Together the four cases use all
    // twelve colours.
    const Case cases[] = {
        {3, {{N, true, 148}, {R, false, 185}, {Au, false, 215}}},
        {4, {{O, true, 148}, {Y, false, 185}, {V, false, 215}, {Ag, false, 296}}},
        {5, {{G, true, 148}, {B, false, 185}, {W, false, 215}, {Au, false, 245}, {A, false, 296}}},
        {6,
         {{K, true, 148},
          {W, false, 185},
          {A, false, 215},
          {Ag, false, 245},
          {Au, false, 296},
          {V, true, 333}}},
    };
    for (const Case& c : cases) {
        // Moving to another count clears the earlier picks, so each expected picture holds only
        // its own bands.
        ChooseBandCount(f, c.count);
        int position = 1;
        for (const Band& band : c.bands)
            Pick(f, position++, band.color);
        EXPECT_EQ(PageUi(f).Image4->Picture(), Expected(f, c.bands)) << c.count << " bands";
        // The gap after the multiplier of a 4-band resistor stays bare.
        if (c.count == 4 || c.count == 5) {
            // Columns 245 to 264 are exactly the slice at left 245. Five bands paint there, which
            // also shows that the helper notices a painted band.
            EXPECT_EQ(ColumnsUntouched(f, 245, 264), c.count == 4) << c.count << " bands";
        }
    }
    EXPECT_EQ(StoredPicture("resistor"), Ui(f).resistor->Picture())
        << "drawing changed the stored resistor";
}

TEST_F(ColorCodeDrawing, BandsAppearAsTheyArePickedAndRepicksOverdraw) {
    TForm3& f = Form();
    ChooseBandCount(f, 5);
    // The fourth band is painted at once, while the first three are still empty.
    Pick(f, 4, Au);
    EXPECT_EQ(PageUi(f).Image4->Picture(), Expected(f, {{Au, false, 245}}));
    Pick(f, 2, R);
    // Both slices cover the same 20 by 67 pixels, so nothing of the red one remains and the
    // expected list names only the last pick.
    Pick(f, 2, G);
    Pick(f, 4, N);
    EXPECT_EQ(PageUi(f).Image4->Picture(), Expected(f, {{G, false, 185}, {N, false, 245}}));
}

} // namespace
