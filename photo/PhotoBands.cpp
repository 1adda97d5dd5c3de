// Picture Analyzer page: its own band entry, decoded by the band model. It
// shares no state with the Color Code page.
#include "app/TForm3.h"
#include "bands/BandPickers.h"

namespace {

// Slot 0 of each row is null, so that a band's position, 1 to 6, is its index here and in
// PhotoBandChosen and PhotoBandColor.
TPickerRows Pickers(const TForm3& f) {
    return {{nullptr, f.Image13, f.Image14, f.Image15, f.Image16, f.Image17, f.Image18},
            {nullptr, f.Label22, f.Label31, f.Label32, f.Label33, f.Label34, f.Label35},
            {nullptr, f.Label41, f.Label42, f.Label43, f.Label44, f.Label45, f.Label46}};
}

// Both entries are stored before the update, which places the markers and decodes from them.
// Picking a position again replaces its colour.
void PickPhotoBand(TForm3& f, size_t position, int x) {
    f.PhotoBandChosen[position] = true;
    f.PhotoBandColor[position] = ColorAtX(x);
    f.UpdatePhotoResult();
}

} // namespace

void TForm3::Image13MouseDown(Qt::MouseButton, int X, int) {
    PickPhotoBand(*this, 1, X);
}
void TForm3::Image14MouseDown(Qt::MouseButton, int X, int) {
    PickPhotoBand(*this, 2, X);
}
void TForm3::Image15MouseDown(Qt::MouseButton, int X, int) {
    PickPhotoBand(*this, 3, X);
}
void TForm3::Image16MouseDown(Qt::MouseButton, int X, int) {
    PickPhotoBand(*this, 4, X);
}
void TForm3::Image17MouseDown(Qt::MouseButton, int X, int) {
    PickPhotoBand(*this, 5, X);
}
void TForm3::Image18MouseDown(Qt::MouseButton, int X, int) {
    PickPhotoBand(*this, 6, X);
}

// The first item means 3 bands, the fourth 6. The count is set first because the calls below read
// it.
void TForm3::RadioGroup3Click() {
    PhotoBandCount = RadioGroup3->ItemIndex() + 3;
    PhotoChosenCount = 0;
    SetupPhotoPickers();
    ResetPhotoBands();
    // Nothing is chosen now, so this only places the markers afresh for the emptied bands and
    // returns before decoding.
    UpdatePhotoResult();
}

void TForm3::SetupPhotoPickers() {
    SetupPickerRows(Pickers(*this), PhotoBandCount, colors->Picture());
}

// Puts the default result in the fields but leaves the markers alone; a caller that wants them to
// follow calls UpdatePhotoResult afterwards.
void TForm3::ResetPhotoBands() {
    PhotoResult = DefaultBandResult();
    PhotoBandChosen.fill(false);
    PhotoChosenCount = 0;
    PhotoBandColor.fill(bcNone);
    ShowPhotoResult();
}

void TForm3::UpdatePhotoResult() {
    PlaceMarkers(Pickers(*this), PhotoBandChosen, PhotoBandColor);
    PhotoChosenCount = CountChosen(PhotoBandChosen);
    // With 4 bands, three picks leave the fields as they were and the fourth decodes. Changing one
    // of the four keeps the count at 4, so it decodes again at once.
    if (PhotoChosenCount != PhotoBandCount) return;
    PhotoResult = DecodeBands(PhotoBandCount, PhotoBandColor.data());
    ShowPhotoResult();
}

void TForm3::ShowPhotoResult() {
    NormalizeValue(PhotoResult.Value, PhotoResult.ValueUnit);
    ShowPhotoValueFields();
}

void TForm3::ShowPhotoValueFields() {
    Edit12->setText(FormatValueText(PhotoResult));
    Edit13->setText(FormatToleranceText(PhotoResult));
    Edit14->setText(FormatTempCoefficientText(PhotoResult));
}
