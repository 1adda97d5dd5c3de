// Photos read from their files at a reduced size: the same readings as read
// whole, and the body and bands reported in the file's own pixels.
#include "photo/core/FileReading.h"
#include "SyntheticResistor.h"
#include "photo/core/PictureLoader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Rows are filled by position, so a case that sets a late member spells out those before it: the
// noisy one gives false, false and 0 to reach its noise of 4.
struct SceneCase {
    const char* what;
    std::vector<TBandColor> colors;
    double angle;
    bool reversed = false, blueBody = false;
    double kelvin = 0, noise = 0;
};

TEST(FileReading, ReducedReadsGiveTheReadingsOfTheWholePicture) {
    const SceneCase cases[] = {
        {"four bands, tilted", {bcYellow, bcViolet, bcRed, bcGold}, 15},
        {"three bands, upright, reversed", {bcBrown, bcBlack, bcOrange}, 90, true},
        {"five bands on blue, under warm light",
         {bcBrown, bcBlack, bcBlack, bcRed, bcBrown},
         -30,
         false,
         true,
         3200},
        {"six bands, noisy",
         {bcOrange, bcOrange, bcViolet, bcBrown, bcBrown, bcRed},
         160,
         false,
         false,
         0,
         4},
    };
    QTemporaryDir dir;
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.what);
        TSyntheticScene scene;
        scene.Colors = c.colors;
        scene.AngleDegrees = c.angle;
        scene.Reversed = c.reversed;
        scene.BlueBody = c.blueBody;
        scene.Kelvin = c.kelvin;
        scene.Noise = c.noise;
        // At 1600 pixels wide, a reduction of 2 leaves exactly the 800 asked for below; a stronger
        // one would fall short of it.
        scene.Width = 1600;
        scene.Height = 1000;
        scene.BodyLength = 640;
        const QString file = dir.filePath(CaseName(c.what).c_str() + QStringLiteral(".jpg"));
        SavePictureFile(PictureOf(RenderResistor(scene)), file);

        const TBandReadResult whole = ReadBandsInFile(LoadPictureFile(file));
        const TLoadedPicture half = LoadPictureFile(file, kPhotoLimits, {.LeastLongerSide = 800});
        // Without a real reduction the test would compare two whole reads and prove nothing, so it
        // stops here.
        ASSERT_EQ(half.Reduction, 2);
        const TBandReadResult reduced = ReadBandsInFile(half);
        // Readings[0] is used below and needs a non-empty list, hence ASSERT rather than EXPECT.
        ASSERT_FALSE(whole.Readings.empty());
        ASSERT_FALSE(reduced.Readings.empty());
        EXPECT_EQ(BandNames(whole.Readings[0].Colors), BandNames(c.colors));
        EXPECT_EQ(BandNames(reduced.Readings[0].Colors), BandNames(whole.Readings[0].Colors));
        // In the file's pixels, within a few of its pixels of the whole read.
        const double near = 0.03 * scene.BodyLength;
        // near is 0.03 * 640 = 19.2 pixels of the file. Ends left in the half-size picture's
        // pixels would miss by far more: (800, 500) would come out as (400, 250), some 470 pixels
        // off.
        EXPECT_LT(QLineF(reduced.From, whole.From).length(), near);
        EXPECT_LT(QLineF(reduced.To, whole.To).length(), near);
        ASSERT_EQ(reduced.Bands.size(), whole.Bands.size());
        for (size_t i = 0; i < whole.Bands.size(); ++i)
            EXPECT_LT(QLineF(reduced.Bands[i].Center, whole.Bands[i].Center).length(), near) << i;
    }
}

} // namespace
