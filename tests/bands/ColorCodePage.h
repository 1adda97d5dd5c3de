#pragma once
// Shared steps of the Color Code page tests.
#include "../support/UiTest.h"
#include "bands/ColorCodePage.h"

#include <QRadioButton>
#include <QTest>

#include <array>

namespace colorcode {

enum : TBandColor { K = 1, N, R, O, Y, G, B, V, A, W, Au, Ag };

inline TColorCodePage& Page(TForm3& f) {
    return *Ui(f).Panel1;
}
// The page's own controls: the drawing, "Save", the E-series fields.
inline auto& PageUi(TForm3& f) {
    return Ui(Page(f));
}
// Its band entry: rows, markers, band count, result fields, and the picks.
inline TBandEntryControls& Entry(TForm3& f) {
    return Ui(Bands(Page(f)));
}
inline TBandState& Picks(TForm3& f) {
    return State(Bands(Page(f)));
}

inline TPerBand<TImage*> Rows(TForm3& f) {
    return Entry(f).Rows;
}
inline TPerBand<TLabel*> Markers(TForm3& f) {
    return Entry(f).Markers;
}
inline TPerBand<TLabel*> Captions(TForm3& f) {
    return Entry(f).Captions;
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
    QTest::mouseClick(Entry(f).BandCountGroup->Item(count - 3), Qt::LeftButton);
}

inline std::array<QString, 9> Results(TForm3& f) {
    const auto& e = Entry(f);
    const auto& series = PageUi(f).SeriesFields;
    return {e.ValueField->text(), e.ToleranceField->text(), e.TempCoefficientField->text(),
            series[0]->text(),    series[1]->text(),        series[2]->text(),
            series[3]->text(),    series[4]->text(),        series[5]->text()};
}

inline const std::array<QString, 9> kDefaultResults{"0 Ω", "20 %", "0 ppm/k", "0 Ω", "0 Ω",
                                                    "0 Ω", "0 Ω",  "0 Ω",     "0 Ω"};

} // namespace colorcode
