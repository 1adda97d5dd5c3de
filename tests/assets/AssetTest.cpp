// The embedded pictures: sizes and the colours the pages rely on.
#include "foundation/widgets/StoredPicture.h"
#include <QImage>
#include <QResource>

#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Takes the bare name, such as "resistor" for the resource :/pictures/resistor.bwp.
QImage Asset(const char* name) {
    return StoredPicture(QLatin1String(name));
}

TEST(Assets, EveryPictureHasItsSize) {
    const std::pair<const char*, QSize> sizes[] = {
        {"navbar", {304, 729}}, {"resistor", {500, 300}}, {"colors", {300, 70}},
        {"mici", {300, 70}},    {"mari", {300, 80}},      {"chip", {500, 300}},
        {"sample", {498, 298}}, {"series", {250, 250}},   {"parallel", {250, 250}},
        {"icon", {64, 64}}};
    for (const auto& [name, size] : sizes)
        EXPECT_EQ(Asset(name).size(), size) << name;
}

TEST(Assets, NavigationBarShadesLeftToRight) {
    const QImage bar = Asset("navbar");
    EXPECT_EQ(bar.pixel(0, 0), qRgb(0x10, 0x2A, 0x47));
    EXPECT_EQ(bar.pixel(303, 0), qRgb(0x55, 0x5B, 0x7A));
    // Top and bottom rows are compared at the left edge, the middle and the right edge, so the
    // shading must not change with height there.
    for (int x : {0, 150, 303})
        EXPECT_EQ(bar.pixel(x, 0), bar.pixel(x, 728));
}

} // namespace

TEST(Assets, PicturesAreUsedInPlaceAndDrawingOnOneLeavesTheStoredOneAlone) {
    const QResource resource(QStringLiteral(":/pictures/resistor.bwp"));
    const QImage stored = Asset("resistor");
    // The pixels start 12 bytes into the resource. Sharing them is expected only where that
    // address is a multiple of 4, the alignment QImage asks of outside data. constBits is used
    // because bits would make a private copy.
    if (reinterpret_cast<std::uintptr_t>(resource.data() + 12) % 4 == 0) {
        EXPECT_EQ(stored.constBits(), resource.data() + 12);
    }

    QImage drawing = stored;
    // QImage copies share pixels until one is written; this write must detach the drawing, leaving
    // both the stored picture and later loads unchanged.
    drawing.setPixel(10, 10, qRgb(1, 2, 3));
    EXPECT_EQ(drawing.pixel(10, 10), qRgb(1, 2, 3));
    EXPECT_NE(Asset("resistor").pixel(10, 10), qRgb(1, 2, 3));
    EXPECT_EQ(Asset("resistor").pixel(10, 10), stored.pixel(10, 10));
}
