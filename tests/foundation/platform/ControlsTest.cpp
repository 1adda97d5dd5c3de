// The controls' own rules that no page shows alone.
#include "foundation/platform/Controls.h"
#include "foundation/platform/Fonts.h"
#include "tests/support/UiTest.h"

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

// A label sizes itself with one text layout; the size must be QLabel's own,
// for every label of every page and for texts and alignments beyond them.
using Label = UiTest;
TEST_F(Label, TakesTheSizeQLabelGivesIt) {
    TForm3& f = Form();
    Panel2(f);
    Panel3(f);
    Panel4(f);
    Click(Ui(f).SpeedButton31); // the title with the version
    int labels = 0;
    for (QLabel* label : f.findChildren<QLabel*>()) {
        auto* own = dynamic_cast<TLabel*>(label);
        if (!own) continue;
        ++labels;
        EXPECT_EQ(own->sizeHint(), own->QLabel::sizeHint()) << own->text().toStdString();
    }
    EXPECT_GE(labels, 50);

    for (const char* text : {"", " ", "Temperature coeff.", "4.7 kΩ", "&Value", "a\tb", "WAVE"})
        for (const Qt::Alignment align :
             {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
              Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop})
            for (const QFont& font : {CalibriFont(16), CalibriFont(21, true), TahomaFont(11)}) {
                TLabel label(nullptr, QString::fromUtf8(text), font, 0, 0);
                label.setAlignment(align);
                EXPECT_EQ(label.sizeHint(), label.QLabel::sizeHint()) << text;
            }
}

} // namespace
