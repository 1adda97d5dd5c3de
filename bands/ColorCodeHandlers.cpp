// Color Code page: picking bands, the band-count switch, the drawing, the
// results and saving the drawing.
#include "app/TForm3.h"
#include "app/core/PictureFile.h"
#include "app/platform/Platform.h"
#include "bands/BandPickers.h"
#include "bands/core/BandDrawing.h"
#include "bands/core/ESeries.h"

namespace {

// Lists the form's controls by band position. Position 4 is Image5, because Image4 is the resistor
// drawing; index 0 stays null to match the band arrays.
TPickerRows Pickers(const TForm3& f) {
    return {{nullptr, f.Image1, f.Image2, f.Image3, f.Image5, f.Image6, f.Image7},
            {nullptr, f.Label1, f.Label2, f.Label3, f.Label7, f.Label8, f.Label9},
            {nullptr, f.Label21, f.Label36, f.Label37, f.Label38, f.Label39, f.Label40}};
}

// Flag and colour must both be stored before the update, which reads them for the marker, the
// drawing and the decoding. Picking a position again replaces its colour without raising the
// count, since the count is taken from the flags.
void PickBand(TForm3& f, int position, int x) {
    f.BandChosen[static_cast<size_t>(position)] = true;
    f.BandColor[static_cast<size_t>(position)] = ColorAtX(x);
    f.UpdateColorCodeResult();
}

} // namespace

void TForm3::Image1MouseDown(Qt::MouseButton, int X, int) {
    PickBand(*this, 1, X);
}
void TForm3::Image2MouseDown(Qt::MouseButton, int X, int) {
    PickBand(*this, 2, X);
}
void TForm3::Image3MouseDown(Qt::MouseButton, int X, int) {
    PickBand(*this, 3, X);
}
void TForm3::Image5MouseDown(Qt::MouseButton, int X, int) {
    PickBand(*this, 4, X);
}
void TForm3::Image6MouseDown(Qt::MouseButton, int X, int) {
    PickBand(*this, 5, X);
}
void TForm3::Image7MouseDown(Qt::MouseButton, int X, int) {
    PickBand(*this, 6, X);
}

void TForm3::RadioGroup1Click() {
    static constexpr std::array<int, 4> kCounts{3, 4, 5, 6};
    Image4->SetPicture(resistor->Picture()); // wipes every drawn band
    BandCount = kCounts.at(static_cast<size_t>(RadioGroup1->ItemIndex()));
    ChosenCount = 0;
    // BandCount must be the new one by now, because the rows and the reset both read it. The
    // update that comes last finds no flag set, so it draws no band and hides the markers.
    SetupBandPickers();
    ResetColorCode();
    UpdateColorCodeResult();
}

void TForm3::SetupBandPickers() {
    SetupPickerRows(Pickers(*this), BandCount, colors->Picture());
}

// The count must be zero before ShowColorCodeResult runs: with a full count, ShowStandardValues
// would look up series values from colours just cleared to bcNone.
void TForm3::ResetColorCode() {
    ColorCodeResult = DefaultBandResult();
    BandChosen.fill(false);
    ChosenCount = 0;
    BandColor.fill(bcNone);
    ShowColorCodeResult();
}

// Redraws every picked band, then recounts. The result is decoded only on a full count, so until
// then the fields keep the default from the last reset; replacing a colour in a full set decodes
// again.
void TForm3::UpdateColorCodeResult() {
    PlaceMarkers(Pickers(*this), BandChosen, BandColor);
    for (size_t p = 1; p < BandChosen.size(); ++p) {
        if (!BandChosen[p]) continue;
        const TBandSlice slice = BandSlice(BandCount, static_cast<int>(p), BandColor[p]);
        const TImage* strip = slice.strip == TBandStrip::EndCap ? mari : mici;
        CopySlice(Image4->Canvas(), strip->Picture(), slice.source, slice.destination);
    }
    Image4->Changed();
    ChosenCount = CountChosen(BandChosen);
    if (ChosenCount == BandCount) {
        ColorCodeResult = DecodeBands(BandCount, BandColor.data());
        ShowColorCodeResult();
    }
}

void TForm3::ShowColorCodeResult() {
    ShowStandardValues();
    NormalizeValue(ColorCodeResult.Value, ColorCodeResult.ValueUnit);
    ShowValueFields();
}

void TForm3::ShowStandardValues() {
    const std::array<TEdit*, kSeriesCount> fields{Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
    for (TEdit* field : fields)
        field->setText(QStringLiteral("0 Ω"));
    // The fields already read zero here, so an incomplete set cannot leave an earlier set's values
    // on show.
    if (ChosenCount != BandCount) return;
    const auto texts = StandardValueTexts(BandCount, BandColor.data());
    for (size_t s = 0; s < fields.size(); ++s)
        fields[s]->setText(texts[s]);
}

void TForm3::ShowValueFields() {
    Edit1->setText(FormatValueText(ColorCodeResult));
    Edit2->setText(FormatToleranceText(ColorCodeResult));
    Edit3->setText(FormatTempCoefficientText(ColorCodeResult));
}

// Saves only a complete set of bands and beeps otherwise; cancelling the dialog ends the click
// without writing.
void TForm3::Button2Click() {
    if (ChosenCount != BandCount) {
        Platform::DefaultBeep();
        return;
    }
    if (!SavePictureDialog1.Execute(this)) return;
    // A failed write throws and reaches the general error report.
    SavePictureFile(Image4->Picture(), SavePictureDialog1.FileName);
}
