// Picture Analyzer page: its controls, and loading a photo.
#include "app/Fonts.h"
#include "app/StoredPicture.h"
#include "app/TForm3.h"
#include "app/platform/Platform.h"
#include "bands/BandPickers.h"
#include "photo/core/PictureLoader.h"

namespace {

constexpr QRgb kResultColor = 0x18448B;

// The type tests look at the whole path, ignoring the case of ASCII letters only.
QString AsciiUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return upper;
}

} // namespace

void TForm3::CreatePhotoPage() {
    const QFont font = CalibriFont(16);
    auto label = [&](const QString& caption, int left, int top) {
        return new TLabel(Panel3, caption, font, left, top);
    };

    Image19 = new TImage(Panel3);
    Image19->SetPicture(PickerBackground());
    Place(Image19, 20, 324, 500, 392);

    Image11 = new TImage(Panel3);
    Image11->AutoSize = true;
    Image11->OnMouseMove = [this](int x, int y) { Image11MouseMove(x, y); };
    Image11->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { Image11MouseDown(b, x, y); };
    ScrollBox1 = new TScrollBox(Panel3, Image11);
    Place(ScrollBox1, 20, 16, 500, 300, QStringLiteral("Photo"));

    Image10 = new TImage(Panel3);
    Image10->SetPicture(StoredPicture(QStringLiteral("sample")));
    Place(Image10, 30, 521, 498, 298);
    Image10->AutoSize = true;
    Image10->hide();

    Button7 = new TButton(Panel3, QStringLiteral("Load"), font);
    Place(Button7, 550, 241, 121, 48, QStringLiteral("Load"));
    Button7->OnClick = [this] { Button7Click(); };

    // Pixel readout.
    Label23 = label(QStringLiteral("Pixel color"), 550, 544);
    Label25 = label(QStringLiteral("Red:"), 550, 574);
    Label26 = label(QStringLiteral("Green:"), 550, 599);
    Label27 = label(QStringLiteral("Blue:"), 550, 624);
    auto readout = [&](const QString& caption, int left, int top, int width, Qt::Alignment align,
                       const QString& name) {
        TLabel* value = label(caption, left, top);
        value->AutoSize = false;
        value->setAlignment(align | Qt::AlignVCenter);
        Place(value, left, top, width, 19, name);
        return value;
    };
    Label28 = readout(QStringLiteral("0"), 617, 574, 45, Qt::AlignRight, QStringLiteral("Red:"));
    Label29 = readout(QStringLiteral("0"), 617, 599, 45, Qt::AlignRight, QStringLiteral("Green:"));
    Label30 = readout(QStringLiteral("0"), 617, 624, 45, Qt::AlignRight, QStringLiteral("Blue:"));
    Label58 = readout(QStringLiteral("-"), 550, 657, 113, Qt::AlignHCenter,
                      QStringLiteral("Pixel color"));

    // Band picker rows: swatches, captions and markers (created last, so the
    // digits lie on top of the swatches).
    const TPickerRows picker = CreatePickerRows(Panel3, font);
    TImage** rows[7] = {nullptr, &Image13, &Image14, &Image15, &Image16, &Image17, &Image18};
    TLabel** captions[7] = {nullptr, &Label22, &Label31, &Label32, &Label33, &Label34, &Label35};
    TLabel** markers[7] = {nullptr, &Label41, &Label42, &Label43, &Label44, &Label45, &Label46};
    static const char* const kFormCaptions[7] = {nullptr,      "First Digit", "Second Digit",
                                                 "Multiplier", "Multiplier",  "Multiplier",
                                                 "Multiplier"};
    using Move = void (TForm3::*)(int, int);
    using Down = void (TForm3::*)(Qt::MouseButton, int, int);
    static constexpr Move kMoves[7] = {nullptr,
                                       &TForm3::Image13MouseMove,
                                       &TForm3::Image14MouseMove,
                                       &TForm3::Image15MouseMove,
                                       &TForm3::Image16MouseMove,
                                       &TForm3::Image17MouseMove,
                                       &TForm3::Image18MouseMove};
    static constexpr Down kDowns[7] = {nullptr,
                                       &TForm3::Image13MouseDown,
                                       &TForm3::Image14MouseDown,
                                       &TForm3::Image15MouseDown,
                                       &TForm3::Image16MouseDown,
                                       &TForm3::Image17MouseDown,
                                       &TForm3::Image18MouseDown};
    for (size_t p = 1; p <= 6; ++p) {
        TImage* row = *rows[p] = picker.rows[p];
        row->OnMouseMove = [this, move = kMoves[p]](int x, int y) { (this->*move)(x, y); };
        row->OnMouseDown = [this, down = kDowns[p]](Qt::MouseButton b, int x, int y) {
            (this->*down)(b, x, y);
        };
        row->hide();
        *captions[p] = picker.captions[p];
        picker.captions[p]->SetCaption(QString::fromLatin1(kFormCaptions[p]));
        *markers[p] = picker.markers[p];
    }

    RadioGroup3 = new TRadioGroup(Panel3, QStringLiteral("Type"),
                                  {QStringLiteral("3-band"), QStringLiteral("4-band"),
                                   QStringLiteral("5-band"), QStringLiteral("6-band")},
                                  font);
    Place(RadioGroup3, 575, 321, 89, 172, QStringLiteral("Type"));
    RadioGroup3->SetItemIndex(0);
    RadioGroup3->OnClick = [this] { RadioGroup3Click(); };

    // Result fields.
    auto result = [&](TLabel*& captionLabel, const QString& caption, int top, const QString& text) {
        captionLabel = label(caption, 550, top - 25);
        auto* edit = new TEdit(Panel3, text, font, kResultColor);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        Place(edit, 550, top, 122, 27, caption);
        return edit;
    };
    Edit12 = result(Label19, QStringLiteral("Value"), 41, QStringLiteral("0 Ω"));
    Edit13 = result(Label20, QStringLiteral("Tolerance"), 103, QStringLiteral("20 %"));
    Edit14 = result(Label24, QStringLiteral("Temperature coeff."), 175, QStringLiteral("0 ppm"));

    QWidget::setTabOrder(Button7, Edit12);
    QWidget::setTabOrder(Edit12, Edit13);
    QWidget::setTabOrder(Edit13, ScrollBox1);
    QWidget::setTabOrder(ScrollBox1, Edit14);
    QWidget::setTabOrder(Edit14, RadioGroup3);
}

void TForm3::Button7Click() {
    if (!OpenPictureDialog1.Execute(this)) return;
    const QString path = OpenPictureDialog1.FileName;
    const QString upper = AsciiUpper(path);
    // A picture that fails to load throws before it replaces anything.
    if (upper.contains(QLatin1String(".BMP"))) {
        // Read once: both controls share the decoded pixels, and a copy
        // written to later detaches, as a second reading would have been.
        const TLoadedPicture file = LoadPictureFile(path);
        Image10->SetPicture(file.Image, file.BitsPerPixel);
        Image11->SetPicture(file.Image, file.BitsPerPixel);
    }
    if (upper.contains(QLatin1String(".JPG")) || upper.contains(QLatin1String(".JPEG"))) {
        const TLoadedPicture file = LoadPictureFile(path);
        Image10->SetPicture(file.Image, file.BitsPerPixel);
        // The shown bitmap shares the decoded pixels; nothing draws on it.
        Image11->SetPicture(Image10->Picture(), Image10->BitsPerPixel());
    }
    const QString caption = QStringLiteral("Image error");
    if (Image11->Picture().width() < 500 || Image11->Picture().height() < 300)
        Platform::ShowMessage(QStringLiteral("This image is too small!"), caption,
                              Platform::MessageButtons::Ok);
    else if (Image11->BitsPerPixel() != 24)
        Platform::ShowMessage(QStringLiteral("This is not a 24-bit color image\"!"), caption,
                              Platform::MessageButtons::Ok);
}
