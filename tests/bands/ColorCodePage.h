#pragma once
// Shared steps of the Color Code page tests.
#include "../support/UiTest.h"

#include <QRadioButton>
#include <QTest>

#include <array>

namespace colorcode {

enum : TBandColor { K = 1, N, R, O, Y, G, B, V, A, W, Au, Ag };

inline std::array<TImage*, 7> Rows(TForm3& f) {
    return {nullptr, f.Image1, f.Image2, f.Image3, f.Image5, f.Image6, f.Image7};
}
inline std::array<TLabel*, 7> Markers(TForm3& f) {
    return {nullptr, f.Label21, f.Label36, f.Label37, f.Label38, f.Label39, f.Label40};
}
inline std::array<TLabel*, 7> Captions(TForm3& f) {
    return {nullptr, f.Label1, f.Label2, f.Label3, f.Label7, f.Label8, f.Label9};
}

// Clicks the middle of a colour's swatch on a row.
inline void Pick(TForm3& f, int position, TBandColor color,
                 Qt::MouseButton button = Qt::LeftButton) {
    QWidget* row = Rows(f)[static_cast<size_t>(position)];
    const QPoint at((color - 1) * 25 + 12, 30);
    QTest::mousePress(row, button, Qt::NoModifier, at);
    QTest::mouseRelease(row, button, Qt::NoModifier, at);
}

inline void PickAll(TForm3& f, std::initializer_list<TBandColor> colors) {
    int position = 1;
    for (TBandColor c : colors)
        Pick(f, position++, c);
}

inline void ChooseBandCount(TForm3& f, int count) {
    QTest::mouseClick(f.RadioGroup1->Item(count - 3), Qt::LeftButton);
}

inline std::array<QString, 9> Results(TForm3& f) {
    return {f.Edit1->text(), f.Edit2->text(), f.Edit3->text(), f.Edit4->text(), f.Edit5->text(),
            f.Edit6->text(), f.Edit7->text(), f.Edit8->text(), f.Edit9->text()};
}

inline const std::array<QString, 9> kDefaultResults{"0 Ω", "20 %", "0 ppm/k", "0 Ω", "0 Ω",
                                                    "0 Ω", "0 Ω",  "0 Ω",     "0 Ω"};

} // namespace colorcode
