#include "app/TForm3.h"
#include "app/StoredPicture.h"

#include "app/Fonts.h"
#include "app/core/DataFolder.h"
#include "app/core/ProductInfo.h"
#include "app/platform/Application.h"
#include "app/platform/Platform.h"

namespace {

constexpr int kClientWidth = 1008;
constexpr int kClientHeight = 729;

TImage* HiddenPicture(QWidget* parent, const char* asset, int left, int top) {
    auto* image = new TImage(parent);
    image->SetPicture(StoredPicture(QLatin1String(asset)));
    Place(image, left, top, image->Picture().width(), image->Picture().height());
    image->hide();
    return image;
}

TPanel* Page(QWidget* parent, QRgb color, const QString& name) {
    auto* page = new TPanel(parent, color);
    Place(page, 304, 0, 704, 729, name);
    page->hide();
    return page;
}

} // namespace

TForm3::TForm3(TApplication* app) : QWidget(nullptr) {
    CreateShell();
    CreateColorCodePage();
    CreateSmdPage();
    CreatePhotoPage();
    CreateSeriesParallelPage();
    CreateAboutPage();
    if (app) app->SetKeyPreview(this, [this](QChar key) { FormKeyPress(key); });
    FormCreate();
}

void TForm3::CreateShell() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    setPalette(palette);
    setFont(TahomaFont(11));

    resistor = HiddenPicture(this, "resistor", 1071, 8);
    colors = HiddenPicture(this, "colors", 1071, 352);
    mici = HiddenPicture(this, "mici", 1071, 447);
    mari = HiddenPicture(this, "mari", 1071, 545);

    Image22 = new TImage(this);
    Image22->SetPicture(StoredPicture(QStringLiteral("navbar")));
    Place(Image22, 0, 0, 304, 729);

    const QFont buttonFont = CalibriFont(19);
    auto navButton = [&](const QString& caption, int top, void (TForm3::*handler)()) {
        auto* button = new TButton(this, caption, buttonFont);
        Place(button, 55, top, 193, 89, caption);
        button->OnClick = [this, handler] { (this->*handler)(); };
        return button;
    };
    SpeedButton27 = navButton(QStringLiteral("Color Code"), 39, &TForm3::SpeedButton27Click);
    SpeedButton28 = navButton(QStringLiteral("Picture Analyzer"), 178, &TForm3::SpeedButton28Click);
    SpeedButton29 = navButton(QStringLiteral("SMD Resistor"), 318, &TForm3::SpeedButton29Click);
    SpeedButton30 =
        navButton(QStringLiteral("Series / Parallel"), 454, &TForm3::SpeedButton30Click);
    SpeedButton31 = navButton(QStringLiteral("Help / About"), 594, &TForm3::SpeedButton31Click);

    Panel1 = Page(this, qRgb(0xCE, 0xCE, 0xCE), QStringLiteral("Color Code"));
    Panel2 = Page(this, qRgb(0xD2, 0xD2, 0xD2), QStringLiteral("SMD Resistor"));
    Panel5 = Page(this, qRgb(0xDE, 0xDE, 0xDE), QStringLiteral("Help / About"));
    Panel4 = Page(this, qRgb(0xDA, 0xDA, 0xDA), QStringLiteral("Series / Parallel"));
    Panel3 = Page(this, qRgb(0xD6, 0xD6, 0xD6), QStringLiteral("Picture Analyzer"));

    OpenPictureDialog1.Filter = QStringLiteral(
        "All (*.jpg;*.jpeg;*.bmp;)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    SavePictureDialog1.Title = QStringLiteral("Save picture");
    SavePictureDialog1.DefaultExt = QStringLiteral("*.jpg");
    SavePictureDialog1.Filter =
        QStringLiteral("JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
    SavePictureDialog1.ForSaving = true;
}

void TForm3::FormCreate() {
    setWindowTitle(ProductName);
    VersionText = QStringLiteral("11");
    // The client area is what is fixed; the frame belongs to the window manager.
    setFixedSize(kClientWidth, kClientHeight);

    Panel1->move(304, 0);
    Panel1->show();

    Image4->SetPicture(resistor->Picture());
    BandCount = 3;
    ResetColorCode();
    SetupBandPickers();

    SmdCodeType = 1;
    ClearSmdCode();

    Image11->SetPicture(Image10->Picture(), Image10->BitsPerPixel());
    PixelRed = PixelGreen = PixelBlue = -1;
    PhotoBandCount = 3;
    ResetPhotoBands();
    SetupPhotoPickers();

    SeriesMode = true;
    R1Unit = R2Unit = 1;

    PrepareDataFolder();
    OpenPictureDialog1.InitialDir = DataFolder;
    SavePictureDialog1.InitialDir = DataFolder;
}

bool TForm3::PrepareDataFolder() {
    const QString documents = Platform::DocumentsFolder();
    DataFolder = PrepareDataFolderAt(documents);
    return !documents.isEmpty();
}
