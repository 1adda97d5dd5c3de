// What the page shows of a reading: the overlay on the photo, the view
// following the body, the readings menu and the view's description.
#include "PhotoPageFixture.h"
#include "PictureFixtures.h"
#include "SyntheticResistor.h"
#include "photo/ReadingMenu.h"
#include "photo/ReadingOverlay.h"
#include "photo/core/ReadingShown.h"

#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

namespace {

class PhotoReading : public PhotoPageTest {
  protected:
    QRect ShownPart() {
        TScrollBox* view = PageUi().ScrollBox1;
        return {QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()),
                view->viewport()->size()};
    }
    QRect Body() {
        return PageUi().Overlay->Outline().boundingRect().toAlignedRect() &
               PageUi().Image11->Picture().rect();
    }
    void DoubleClick(QPoint at) {
        QTest::mouseDClick(PageUi().Image11, Qt::LeftButton, Qt::NoModifier, at);
    }
    QStringList MenuTexts() {
        QStringList texts;
        for (QAction* a : PageUi().Readings->actions())
            texts << a->text() + (a->isChecked() ? " [x]" : "");
        return texts;
    }
    void RightClick(QPoint at) {
        QWidget* photo = PageUi().Image11;
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, photo->mapToGlobal(at));
        QApplication::sendEvent(photo, &event);
    }
};

// A photo 1400 x 1000 with a 220 Ω part far from its top-left corner.
QImage FarResistor() {
    TSyntheticScene scene;
    scene.Colors = {bcRed, bcRed, bcBrown, bcGold};
    scene.Width = 1400;
    scene.Height = 1000;
    scene.CenterX = 0.8;
    scene.CenterY = 0.75;
    return RenderResistor(scene);
}

TEST_F(PhotoReading, OverlayShowsTheReadingOverTheUnchangedPhoto) {
    TImage* photo = PageUi().Image11;
    TReadingOverlay* overlay = PageUi().Overlay;
    EXPECT_FALSE(overlay->Showing());
    EXPECT_TRUE(PageUi().ScrollBox1->accessibleDescription().isEmpty());
    const QImage loaded = photo->Picture();
    DoubleClick({20, 20});
    ASSERT_TRUE(overlay->Showing());
    const TBandReadResult& read = PageState().LastRead;
    ASSERT_EQ(read.Bands.size(), 4u);
    for (const TFoundBand& band : read.Bands)
        EXPECT_TRUE(overlay->Outline().containsPoint(band.Center, Qt::OddEvenFill));
    EXPECT_EQ(PageUi().ScrollBox1->accessibleDescription(),
              ReadingDescription(read.Readings.front()));
    EXPECT_TRUE(PageUi().ScrollBox1->accessibleDescription().startsWith(
        QString::fromUtf8("Read: Brown Black Red Silver, 1 kΩ 10 %, ")));

    // Drawn on the screen, within the overlay's own rectangle; the photo's
    // pixels are as loaded.
    EXPECT_EQ(photo->Picture(), loaded);
    const QImage shown = photo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), loaded.size());
    int changed = 0, outside = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != loaded.pixel(x, y)) {
                ++changed;
                if (!overlay->geometry().contains(x, y)) ++outside;
            }
    EXPECT_GT(changed, 200);
    EXPECT_EQ(outside, 0);

    // The readout under the mouse comes from the photo, also on a mark.
    const QPoint onMark = read.Bands[0].Center.toPoint();
    EXPECT_NE(shown.pixel(onMark), loaded.pixel(onMark));
    QTest::mouseMove(photo, onMark);
    const QRgb under = loaded.pixel(onMark);
    EXPECT_EQ(PageUi().Label28->text(), QString::number(qRed(under)));
    EXPECT_EQ(PageUi().Label29->text(), QString::number(qGreen(under)));
    EXPECT_EQ(PageUi().Label30->text(), QString::number(qBlue(under)));

    // A new picture takes the overlay and the description with it.
    Load(Write("next.bmp", QuadrantBmp(600, 400, 24)));
    EXPECT_FALSE(overlay->Showing());
    EXPECT_TRUE(PageUi().ScrollBox1->accessibleDescription().isEmpty());
    EXPECT_TRUE(PageState().LastRead.Readings.empty());
}

// The next reading replaces the overlay; one that finds nothing removes it.
// Either way the view comes to the body when it is not wholly in view.
TEST_F(PhotoReading, ViewFollowsTheReadingAndTheOverlayGoesWithTheNext) {
    Load(Write("far.jpg", JpegFile(FarResistor(), bw_fixture_rgb)));
    ASSERT_TRUE(messages.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(ShownPart().topLeft(), QPoint(0, 0));
    DoubleClick({10, 10});
    ASSERT_TRUE(PageUi().Overlay->Showing());
    // The body with its numbers, which the view can hold, in its middle.
    const QRect drawn = PageUi().Overlay->geometry();
    ASSERT_TRUE(drawn.contains(Body()));
    EXPECT_TRUE(ShownPart().contains(drawn)) << ShownPart().x() << "," << ShownPart().y();
    const QPoint offCentre = ShownPart().center() - drawn.center();
    EXPECT_LE(offCentre.manhattanLength(), 2);

    // Wholly in view already: the view stays.
    TScrollBox* view = PageUi().ScrollBox1;
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 40);
    const QPoint kept = ShownPart().topLeft();
    ASSERT_TRUE(ShownPart().contains(drawn));
    DoubleClick({300, 150});
    EXPECT_EQ(ShownPart().topLeft(), kept);

    // A drag over the empty background reads nothing: the overlay goes.
    const QPoint from = ShownPart().topLeft() + QPoint(5, 5);
    QTest::mousePress(PageUi().Image11, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseRelease(PageUi().Image11, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(PageUi().Overlay->Showing());
    EXPECT_TRUE(PageUi().ScrollBox1->accessibleDescription().isEmpty());
}

TEST_F(PhotoReading, MenuListsTheReadingsAndChoosingOneEntersIt) {
    TReadingMenu* menu = PageUi().Readings;
    RightClick({100, 100});
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled()); // nothing read yet
    menu->hide();

    DoubleClick({20, 20});
    const std::vector<TBandReading> readings = PageState().LastRead.Readings;
    ASSERT_GE(readings.size(), 2u);
    RightClick({100, 100});
    ASSERT_TRUE(menu->isVisible());
    QStringList expected;
    for (size_t i = 0; i < readings.size(); ++i)
        expected << ReadingMenuText(readings[i]) + (i == 0 ? " [x]" : "");
    EXPECT_EQ(MenuTexts(), expected);
    EXPECT_TRUE(expected[0].startsWith(QString::fromUtf8("Brown Black Red Silver — 1 kΩ 10 % (")));

    menu->actions()[1]->trigger();
    EXPECT_EQ(Picked(), readings[1].Colors);
    EXPECT_EQ(Picks().BandCount, int(readings[1].Colors.size()));
    EXPECT_TRUE(readings[1].Colors.size() == 6 ||
                ReadingMenuText(readings[1]).contains(" " + Entry().ValueField->text() + " "));
    EXPECT_EQ(PageUi().ScrollBox1->accessibleDescription(), ReadingDescription(readings[1]));
    EXPECT_TRUE(PageUi().Overlay->Showing());
    menu->hide();

    // The menu key on the focused view opens it too, the choice checked.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(250, 150),
                          PageUi().ScrollBox1->mapToGlobal(QPoint(250, 150)));
    QApplication::sendEvent(PageUi().ScrollBox1, &key);
    ASSERT_TRUE(menu->isVisible());
    expected[0] = ReadingMenuText(readings[0]);
    expected[1] += " [x]";
    EXPECT_EQ(MenuTexts(), expected);
    menu->hide();
    EXPECT_TRUE(errorReports.isEmpty());
}

// Pixels of the warning colour on the screen over the photo.
int WarningPixels(QWidget* photo) {
    const QImage shown = photo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor warning = QColor::fromRgba(TReadingOverlay::kWarning);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = QColor::fromRgb(shown.pixel(x, y));
            if (std::abs(c.red() - warning.red()) + std::abs(c.green() - warning.green()) +
                    std::abs(c.blue() - warning.blue()) <
                30)
                ++count;
        }
    return count;
}

// Below the threshold the numbers take the warning colour and a word says
// what to do; above it they are light.
TEST_F(PhotoReading, UnsureReadingIsShownInTheWarningColour) {
    DoubleClick({20, 20});
    TBandReadResult& read = PageState().LastRead;
    ASSERT_GE(read.Readings.size(), 2u);
    const auto showAgain = [&](double confidence) {
        read.Readings[0].Confidence = confidence;
        RightClick({100, 100});
        PageUi().Readings->actions()[0]->trigger();
        PageUi().Readings->hide();
    };
    showAgain(kUnsureBelow - 0.2);
    const int unsure = WarningPixels(PageUi().Image11);
    showAgain(kUnsureBelow + 0.2);
    EXPECT_EQ(WarningPixels(PageUi().Image11), 0);
    EXPECT_GT(unsure, 100);
}

} // namespace
