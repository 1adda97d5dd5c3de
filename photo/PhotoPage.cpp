#include "photo/PhotoPage.h"

#include "foundation/core/NumberText.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/PictureImage.h"
#include "foundation/widgets/StoredPicture.h"
#include "photo/core/BandReader.h"
#include "photo/core/ColorName.h"
#include "photo/core/PictureLoader.h"

namespace {

const TBandEntryNames kBandEntryNames{
    "Image19",
    {nullptr, "Image13", "Image14", "Image15", "Image16", "Image17", "Image18"},
    {nullptr, "Label22", "Label31", "Label32", "Label33", "Label34", "Label35"},
    {nullptr, "Label41", "Label42", "Label43", "Label44", "Label45", "Label46"},
    "RadioGroup3",
    {"Label19", "Label20", "Label24"},
    {"Edit12", "Edit13", "Edit14"},
};

// The type tests look at the whole path, ignoring the case of ASCII letters only.
QString AsciiUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return upper;
}

} // namespace

TPhotoPage::TPhotoPage(QWidget* window, const TImage* colors, TFileDialog& OpenPictureDialog1)
    : TPanel(window, qRgb(0xD6, 0xD6, 0xD6)), OpenPictureDialog1(OpenPictureDialog1),
      ui(CreateControls()), Bands(this, kBandEntryNames, colors, {}) {
    setAccessibleName(QStringLiteral("Picture Analyzer"));
    ui.Image11->OnMouseMove = [this](int x, int y) { ImageMouseMove(ui.Image11, x, y); };
    ui.Image11->OnMouseDown = [this](Qt::MouseButton, int x, int y) {
        state.PressedAt = {x, y};
        ImageMouseMove(ui.Image11, x, y);
    };
    ui.Image11->OnMouseUp = [this](Qt::MouseButton, int x, int y) { Image11MouseUp(x, y); };
    ui.Image11->OnDoubleClick = [this](Qt::MouseButton, int, int) {
        state.PressedAt = {-1, -1};
        ReadBandsFromPhoto(std::nullopt);
    };
    ui.Image11->setToolTip(
        QStringLiteral("Drag along a resistor from one end of its body to the other to read its "
                       "bands; double-click to find and read it on the whole photo"));
    // A swatch row reads its own picture, the whole strip, also where the row
    // is narrower than the strip.
    for (TImage* row : Bands.Controls().Rows)
        if (row) row->OnMouseMove = [this, row](int x, int y) { ImageMouseMove(row, x, y); };
    ui.Button7->OnClick = [this] { Button7Click(); };

    const TBandEntryControls& entry = Bands.Controls();
    QWidget::setTabOrder(ui.Button7, entry.ValueField);
    QWidget::setTabOrder(entry.ValueField, entry.ToleranceField);
    QWidget::setTabOrder(entry.ToleranceField, ui.ScrollBox1);
    QWidget::setTabOrder(ui.ScrollBox1, entry.TempCoefficientField);
    QWidget::setTabOrder(entry.TempCoefficientField, entry.BandCountGroup);

    ui.Image11->SetPicture(ui.Image10->Picture(), ui.Image10->BitsPerPixel());
    Bands.Start();
}

// The page's own controls, made before the band entry's.
TPhotoPage::TControls TPhotoPage::CreateControls() {
    const QFont font = CalibriFont(16);
    auto label = [&](const QString& caption, int left, int top) {
        return new TLabel(this, caption, font, left, top);
    };
    TControls controls;
    controls.Image11 = new TImage(this);
    controls.Image11->AutoSize = true;
    controls.ScrollBox1 = new TScrollBox(this, controls.Image11);
    Place(controls.ScrollBox1, 20, 16, 500, 300, QStringLiteral("Photo"));

    controls.Image10 = new TImage(this);
    controls.Image10->SetPicture(StoredPicture(QStringLiteral("sample")));
    Place(controls.Image10, 30, 521, 498, 298);
    controls.Image10->AutoSize = true;
    controls.Image10->hide();

    controls.Button7 = new TButton(this, QStringLiteral("Load"), font);
    Place(controls.Button7, 550, 241, 121, 48, QStringLiteral("Load"));

    // Pixel readout.
    controls.Label23 = label(QStringLiteral("Pixel color"), 550, 544);
    controls.Label25 = label(QStringLiteral("Red:"), 550, 574);
    controls.Label26 = label(QStringLiteral("Green:"), 550, 599);
    controls.Label27 = label(QStringLiteral("Blue:"), 550, 624);
    auto readout = [&](const QString& caption, int left, int top, int width, Qt::Alignment align,
                       const QString& name) {
        TLabel* value = label(caption, left, top);
        value->AutoSize = false;
        value->setAlignment(align | Qt::AlignVCenter);
        Place(value, left, top, width, 19, name);
        return value;
    };
    controls.Label28 =
        readout(QStringLiteral("0"), 617, 574, 45, Qt::AlignRight, QStringLiteral("Red:"));
    controls.Label29 =
        readout(QStringLiteral("0"), 617, 599, 45, Qt::AlignRight, QStringLiteral("Green:"));
    controls.Label30 =
        readout(QStringLiteral("0"), 617, 624, 45, Qt::AlignRight, QStringLiteral("Blue:"));
    controls.Label58 = readout(QStringLiteral("-"), 550, 657, 113, Qt::AlignHCenter,
                               QStringLiteral("Pixel color"));
    return controls;
}

void TPhotoPage::Button7Click() {
    if (!OpenPictureDialog1.Execute(this)) return;
    const QString path = OpenPictureDialog1.FileName;
    const QString upper = AsciiUpper(path);
    // A picture that fails to load throws before it replaces anything.
    if (upper.contains(QLatin1String(".BMP"))) {
        // Read once: both controls share the decoded pixels, and a copy
        // written to later detaches, as a second reading would have been.
        const TLoadedPicture file = LoadPictureFile(path);
        ui.Image10->SetPicture(ImageOf(file.Image), file.BitsPerPixel);
        ui.Image11->SetPicture(ImageOf(file.Image), file.BitsPerPixel);
    }
    if (upper.contains(QLatin1String(".JPG")) || upper.contains(QLatin1String(".JPEG"))) {
        const TLoadedPicture file = LoadPictureFile(path);
        ui.Image10->SetPicture(ImageOf(file.Image), file.BitsPerPixel);
        // The shown bitmap shares the decoded pixels; nothing draws on it.
        ui.Image11->SetPicture(ui.Image10->Picture(), ui.Image10->BitsPerPixel());
    }
    const QString caption = QStringLiteral("Image error");
    if (ui.Image11->Picture().width() < 500 || ui.Image11->Picture().height() < 300)
        Platform::ShowMessage(QStringLiteral("This image is too small!"), caption,
                              Platform::MessageButtons::Ok);
    else if (ui.Image11->BitsPerPixel() != 24)
        Platform::ShowMessage(QStringLiteral("This is not a 24-bit color image\"!"), caption,
                              Platform::MessageButtons::Ok);
}

// Over the photo and over the swatch rows, a press as well as a move: one
// pixel read and four label updates.
void TPhotoPage::ImageMouseMove(const TImage* image, int X, int Y) {
    state.PixelColor = image->Pixel(X, Y);
    ShowPixelColor();
}

void TPhotoPage::ShowPixelColor() {
    state.PixelRed = int(state.PixelColor & 0xFF);
    state.PixelGreen = int((state.PixelColor >> 8) & 0xFF);
    state.PixelBlue = int((state.PixelColor >> 16) & 0xFF);
    ui.Label28->SetCaption(IntegerText(state.PixelRed));
    ui.Label29->SetCaption(IntegerText(state.PixelGreen));
    ui.Label30->SetCaption(IntegerText(state.PixelBlue));
    ui.Label58->SetCaption(NamePixelColor(state.PixelRed, state.PixelGreen, state.PixelBlue));
}

// A drag of 20 pixels or more along the photo reads the bands under it; a
// shorter one is a click and only reads the pixel.
void TPhotoPage::Image11MouseUp(int X, int Y) {
    const QPoint from = state.PressedAt;
    state.PressedAt = {-1, -1};
    if (from.x() < 0) return;
    const QLineF line(from, QPoint(X, Y));
    if (line.length() < 20) return;
    ReadBandsFromPhoto(line);
}

void TPhotoPage::ReadBandsFromPhoto(std::optional<QLineF> line) {
    const TBandReadResult read = ReadBands(PictureOf(ui.Image11->Picture()), line);
    if (read.Readings.empty()) {
        Platform::ShowMessage(QStringLiteral("No resistor bands found here."),
                              QStringLiteral("Picture Analyzer"), Platform::MessageButtons::Ok);
        return;
    }
    Bands.Enter(read.Readings.front().Colors);
}
