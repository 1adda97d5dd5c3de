// Picture Analyzer page: its own band entry, decoded by the band model. It
// shares no state with the Color Code page.
#include "app/TForm3.h"

namespace {

constexpr QRgb kMarkerOnBlack = 0xD8D8D8;
constexpr QRgb kMarker = 0x000000;

// Digit and temperature-coefficient rows offer Black to White; multiplier and
// tolerance rows all twelve colours.
int RowWidth(TBandRole role) {
    return role == TBandRole::Multiplier || role == TBandRole::Tolerance ? 300 : 250;
}

} // namespace

void TForm3::Image13MouseDown(Qt::MouseButton, int X, int) {
    PhotoBandChosen[1] = true;
    PhotoBandColor[1] = ColorAtX(X);
    UpdatePhotoResult();
}
void TForm3::Image14MouseDown(Qt::MouseButton, int X, int) {
    PhotoBandChosen[2] = true;
    PhotoBandColor[2] = ColorAtX(X);
    UpdatePhotoResult();
}
void TForm3::Image15MouseDown(Qt::MouseButton, int X, int) {
    PhotoBandChosen[3] = true;
    PhotoBandColor[3] = ColorAtX(X);
    UpdatePhotoResult();
}
void TForm3::Image16MouseDown(Qt::MouseButton, int X, int) {
    PhotoBandChosen[4] = true;
    PhotoBandColor[4] = ColorAtX(X);
    UpdatePhotoResult();
}
void TForm3::Image17MouseDown(Qt::MouseButton, int X, int) {
    PhotoBandChosen[5] = true;
    PhotoBandColor[5] = ColorAtX(X);
    UpdatePhotoResult();
}
void TForm3::Image18MouseDown(Qt::MouseButton, int X, int) {
    PhotoBandChosen[6] = true;
    PhotoBandColor[6] = ColorAtX(X);
    UpdatePhotoResult();
}

void TForm3::RadioGroup3Click() {
    PhotoBandCount = RadioGroup3->ItemIndex() + 3;
    PhotoChosenCount = 0;
    SetupPhotoPickers();
    ResetPhotoBands();
    UpdatePhotoResult();
}

void TForm3::SetupPhotoPickers() {
    TImage* const rows[7] = {nullptr, Image13, Image14, Image15, Image16, Image17, Image18};
    TLabel* const captions[7] = {nullptr, Label22, Label31, Label32, Label33, Label34, Label35};
    const std::vector<TBandRole> layout = BandLayout(PhotoBandCount);
    for (int p = 1; p <= 6; ++p) {
        const bool used = p <= int(layout.size());
        captions[p]->SetCaption(used ? BandRoleCaption(layout[size_t(p - 1)]) : QString());
        if (!used) {
            rows[p]->hide();
            continue;
        }
        rows[p]->SetPicture(colors->Picture());
        rows[p]->resize(RowWidth(layout[size_t(p - 1)]), 60);
        rows[p]->show();
    }
}

void TForm3::ResetPhotoBands() {
    PhotoResult = DefaultBandResult();
    PhotoBandChosen.fill(false);
    PhotoChosenCount = 0;
    PhotoBandColor.fill(bcNone);
    ShowPhotoResult();
}

void TForm3::UpdatePhotoResult() {
    TLabel* const markers[7] = {nullptr, Label41, Label42, Label43, Label44, Label45, Label46};
    for (int p = 1; p <= 6; ++p)
        markers[p]->setVisible(PhotoBandChosen[size_t(p)]);
    for (int p = 1; p <= 6; ++p) {
        if (!PhotoBandChosen[size_t(p)]) continue;
        const TBandColor color = PhotoBandColor[size_t(p)];
        markers[p]->move(color * 25 + 203, markers[p]->y());
        markers[p]->SetFontColor(color == bcBlack ? kMarkerOnBlack : kMarker);
    }
    PhotoChosenCount = 0;
    for (int p = 1; p <= 6; ++p)
        PhotoChosenCount += PhotoBandChosen[size_t(p)] ? 1 : 0;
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
