// The controls' own rules that no page shows alone.
#include "app/platform/Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// On a scaled desktop the mouse sits between picture pixels; the pixel under
// it is the one whose square holds the position.
TEST(Image, MousePositionsNameThePixelUnderThem) {
    TImage image(nullptr);
    image.SetPicture(QImage(4, 4, QImage::Format_RGB32));
    image.resize(4, 4);
    std::vector<std::pair<int, int>> seen;
    image.OnMouseMove = [&](int x, int y) { seen.emplace_back(x, y); };
    image.OnMouseDown = [&](Qt::MouseButton, int x, int y) { seen.emplace_back(x, y); };
    for (const QPointF at : {QPointF(1.5, 2.75), QPointF(0, 3.5), QPointF(2.99, 0.5)}) {
        QMouseEvent move(QEvent::MouseMove, at, image.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&image, &move);
    }
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3.5, 3.5), image.mapToGlobal(QPointF()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&image, &press);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {0, 3}, {2, 0}, {3, 3}}));
}

} // namespace
