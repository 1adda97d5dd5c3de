#include "window/TForm3.h"

#include "about/AboutPage.h"
#include "bands/ColorCodePage.h"
#include "foundation/core/DataFolder.h"
#include "foundation/core/ProductInfo.h"
#include "foundation/platform/Application.h"
#include "foundation/platform/Controls.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/StoredPicture.h"
#include "photo/PhotoPage.h"
#include "seriesparallel/SeriesParallelPage.h"
#include "smd/SmdPage.h"

namespace {

// The client area is what is fixed; the frame belongs to the window manager.
constexpr int kClientWidth = 1008;
constexpr int kClientHeight = 729;
constexpr int kNavigationBarWidth = 304;
// Every page fills the client area right of the navigation bar.
constexpr QRect kPageArea(kNavigationBarWidth, 0, kClientWidth - kNavigationBarWidth,
                          kClientHeight);
// Stored pictures wait, hidden, right of the client area.
constexpr int kStoredPictureLeft = 1071;

TImage* HiddenPicture(QWidget* parent, const char* asset, int top) {
    auto* image = new TImage(parent);
    image->SetPicture(StoredPicture(QLatin1String(asset)));
    Place(image, kStoredPictureLeft, top, image->Picture().width(), image->Picture().height());
    image->hide();
    return image;
}

} // namespace

TForm3::TForm3(TApplication* app) : QWidget(nullptr) {
    CreateShell();
    if (app) app->SetKeyPreview(this, [this](QChar key) { FormKeyPress(key); });
    FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::CreateShell() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    setPalette(palette);
    setFont(TahomaFont(11));

    ui.resistor = HiddenPicture(this, "resistor", 8);
    ui.colors = HiddenPicture(this, "colors", 352);
    ui.mici = HiddenPicture(this, "mici", 447);
    ui.mari = HiddenPicture(this, "mari", 545);

    ui.Image22 = new TImage(this);
    ui.Image22->SetPicture(StoredPicture(QStringLiteral("navbar")));
    Place(ui.Image22, 0, 0, kNavigationBarWidth, kClientHeight);

    const QFont buttonFont = CalibriFont(19);
    auto navButton = [&](const QString& caption, int top, void (TForm3::*handler)()) {
        auto* button = new TButton(this, caption, buttonFont);
        Place(button, 55, top, 193, 89, caption);
        button->OnClick = [this, handler] { (this->*handler)(); };
        return button;
    };
    ui.SpeedButton27 = navButton(QStringLiteral("Color Code"), 39, &TForm3::SpeedButton27Click);
    ui.SpeedButton28 =
        navButton(QStringLiteral("Picture Analyzer"), 178, &TForm3::SpeedButton28Click);
    ui.SpeedButton29 = navButton(QStringLiteral("SMD Resistor"), 318, &TForm3::SpeedButton29Click);
    ui.SpeedButton30 =
        navButton(QStringLiteral("Series / Parallel"), 454, &TForm3::SpeedButton30Click);
    ui.SpeedButton31 = navButton(QStringLiteral("Help / About"), 594, &TForm3::SpeedButton31Click);

    ui.OpenPictureDialog1 = std::make_unique<TFileDialog>();
    ui.OpenPictureDialog1->Filter = QStringLiteral(
        "All (*.jpg;*.jpeg;*.bmp;)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    ui.SavePictureDialog1 = std::make_unique<TFileDialog>();
    ui.SavePictureDialog1->Title = QStringLiteral("Save picture");
    ui.SavePictureDialog1->DefaultExt = QStringLiteral("*.jpg");
    ui.SavePictureDialog1->Filter =
        QStringLiteral("JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
    ui.SavePictureDialog1->ForSaving = true;
}

// The Color Code page is built and shown, and the SMD code takes its start
// state; the other pages take theirs when they are built.
void TForm3::FormCreate() {
    setWindowTitle(ProductName);
    state.VersionText = QStringLiteral("11");
    setFixedSize(kClientWidth, kClientHeight);

    Placed(ui.Panel1, new TColorCodePage(this, {ui.resistor, ui.colors, ui.mici, ui.mari},
                                         *ui.SavePictureDialog1));
    ShowOnly(ui.Panel1);
    state.SmdCodeEntry.SmdCodeType = sctThreeDigit;
    state.SmdCodeEntry.ClearSmdCode();

    PrepareDataFolder();
    ui.OpenPictureDialog1->InitialDir = state.DataFolder;
    ui.SavePictureDialog1->InitialDir = state.DataFolder;
}

template <class Page> Page& TForm3::Placed(Page*& slot, Page* page) {
    page->setGeometry(kPageArea);
    page->hide();
    slot = page;
    return *page;
}

TSmdPage& TForm3::Panel2() {
    if (ui.Panel2) return *ui.Panel2;
    return Placed(ui.Panel2, new TSmdPage(this, *ui.SavePictureDialog1, state.SmdCodeEntry));
}

TPhotoPage& TForm3::Panel3() {
    if (ui.Panel3) return *ui.Panel3;
    return Placed(ui.Panel3, new TPhotoPage(this, ui.colors, *ui.OpenPictureDialog1));
}

TSeriesParallelPage& TForm3::Panel4() {
    if (ui.Panel4) return *ui.Panel4;
    return Placed(ui.Panel4, new TSeriesParallelPage(this));
}

TAboutPage& TForm3::Panel5() {
    if (ui.Panel5) return *ui.Panel5;
    return Placed(ui.Panel5, new TAboutPage(this, state.VersionText));
}

bool TForm3::PrepareDataFolder() {
    const QString documents = Platform::DocumentsFolder();
    state.DataFolder = PrepareDataFolderAt(documents);
    return !documents.isEmpty();
}

// Sees every character typed in the window, whichever page is shown, before
// the focused control; the character then goes on to that control unchanged.
void TForm3::FormKeyPress(QChar Key) {
    state.SmdCodeEntry.KeyPress(Key); // the SMD page, once built, draws it
}

// ---- navigation --------------------------------------------------------------
// Each button hides the other pages, then places and shows its own, so two
// pages are never visible together. A page not built yet is hidden already.

void TForm3::ShowOnly(QWidget* page) {
    for (QWidget* other : {static_cast<QWidget*>(ui.Panel1), static_cast<QWidget*>(ui.Panel2),
                           static_cast<QWidget*>(ui.Panel3), static_cast<QWidget*>(ui.Panel4),
                           static_cast<QWidget*>(ui.Panel5)})
        if (other && other != page) other->hide();
    page->move(kPageArea.topLeft());
    page->show();
}

void TForm3::SpeedButton27Click() {
    ShowOnly(ui.Panel1);
}

void TForm3::SpeedButton28Click() {
    ShowOnly(&Panel3());
}

void TForm3::SpeedButton29Click() {
    ShowOnly(&Panel2());
}

void TForm3::SpeedButton30Click() {
    ShowOnly(&Panel4());
}

void TForm3::SpeedButton31Click() {
    TAboutPage& page = Panel5();
    page.ShowTitle(); // rebuilt each time the page is chosen
    ShowOnly(&page);
}
