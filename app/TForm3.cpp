/*
 * Builds the fixed-size main window and switches between its five pages. CreateShell has to run
 * before FormCreate, which hands the hidden pictures and file dialogs made there to the pages. The
 * pages start hidden in the same rectangle right of the navigation bar, and a navigation click
 * goes through ShowOnly, which leaves one of them visible. Typed characters arrive through the
 * application's key preview and go to the SMD page. The version text and data folder live in
 * state, from where the About page and the dialogs get them.
 */
#include "app/TForm3.h"

#include "about/AboutPage.h"
#include "app/Fonts.h"
#include "app/StoredPicture.h"
#include "app/core/DataFolder.h"
#include "app/core/ProductInfo.h"
#include "app/platform/Application.h"
#include "app/platform/Controls.h"
#include "app/platform/Platform.h"
#include "bands/ColorCodePage.h"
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

// Sizes the control to its picture, so the whole picture is there for the pages that are handed
// it. The left edge at 1071 lies beyond the 1008-pixel client width.
TImage* HiddenPicture(QWidget* parent, const char* asset, int top) {
    auto* image = new TImage(parent);
    image->SetPicture(StoredPicture(QLatin1String(asset)));
    Place(image, kStoredPictureLeft, top, image->Picture().width(), image->Picture().height());
    image->hide();
    return image;
}

// Returns the page's own type, so callers can still reach members such as ShowTitle or KeyPress.
// The explicit hide matters: otherwise Qt would show the child together with the window.
template <class Page> Page* Placed(Page* page) {
    // The area is 1008 - 304 = 704 pixels wide and 729 high.
    page->setGeometry(kPageArea);
    page->hide();
    return page;
}

} // namespace

TForm3::TForm3(TApplication* app) : QWidget(nullptr) {
    CreateShell();
    // The callback uses ui.Panel2, which FormCreate assigns on the next line, so no key may be
    // delivered before that call is done. A null app simply means no preview.
    if (app) app->SetKeyPreview(this, [this](QChar key) { FormKeyPress(key); });
    FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::CreateShell() {
    // CustomizeWindowHint drops the default decorations, so only the ones listed appear. Maximize
    // is left out because the size is fixed.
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

    // Made before the buttons, because Qt stacks later siblings on top; created after them, the
    // bar picture would cover them.
    ui.Image22 = new TImage(this);
    ui.Image22->SetPicture(StoredPicture(QStringLiteral("navbar")));
    Place(ui.Image22, 0, 0, kNavigationBarWidth, kClientHeight);

    const QFont buttonFont = CalibriFont(19);
    auto navButton = [&](const QString& caption, int top, void (TForm3::*handler)()) {
        auto* button = new TButton(this, caption, buttonFont);
        Place(button, 55, top, 193, 89, caption);
        // The handler is captured by value, since navButton's parameters are gone by the time a
        // click arrives.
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

// Each page builds its controls and takes its start state, in this order.
void TForm3::FormCreate() {
    setWindowTitle(ProductName);
    // The About page refers to this very string and reads its first two characters separately, so
    // it must hold at least two: "11" is shown as 1.1.
    state.VersionText = QStringLiteral("11");
    setFixedSize(kClientWidth, kClientHeight);

    ui.Panel1 = Placed(new TColorCodePage(this, {ui.resistor, ui.colors, ui.mici, ui.mari},
                                          *ui.SavePictureDialog1));
    ui.Panel2 = Placed(new TSmdPage(this, *ui.SavePictureDialog1));
    ui.Panel3 = Placed(new TPhotoPage(this, ui.colors, *ui.OpenPictureDialog1));
    ui.Panel4 = Placed(new TSeriesParallelPage(this));
    ui.Panel5 = Placed(new TAboutPage(this, state.VersionText));
    ShowOnly(ui.Panel1);

    PrepareDataFolder();
    // Both dialogs take the folder that PrepareDataFolder has just stored in state, so these lines
    // must follow that call.
    ui.OpenPictureDialog1->InitialDir = state.DataFolder;
    ui.SavePictureDialog1->InitialDir = state.DataFolder;
}

// Stores whatever folder PrepareDataFolderAt returns, even when the documents path is empty. The
// result only tells whether the platform named a documents folder; FormCreate carries on either
// way.
bool TForm3::PrepareDataFolder() {
    const QString documents = Platform::DocumentsFolder();
    state.DataFolder = PrepareDataFolderAt(documents);
    return !documents.isEmpty();
}

// Sees every character typed in the window, whichever page is shown, before
// the focused control; the character then goes on to that control unchanged.
void TForm3::FormKeyPress(QChar Key) {
    ui.Panel2->KeyPress(Key);
}

// ---- navigation --------------------------------------------------------------
// Each button hides the other pages, then places and shows its own, so two
// pages are never visible together.

void TForm3::ShowOnly(QWidget* page) {
    // The pages are of different classes, so the casts give the list one common element type.
    for (QWidget* other : {static_cast<QWidget*>(ui.Panel1), static_cast<QWidget*>(ui.Panel2),
                           static_cast<QWidget*>(ui.Panel3), static_cast<QWidget*>(ui.Panel4),
                           static_cast<QWidget*>(ui.Panel5)})
        if (other != page) other->hide();
    page->move(kPageArea.topLeft());
    page->show();
}

void TForm3::SpeedButton27Click() {
    ShowOnly(ui.Panel1);
}

// Button order and panel numbers differ: this button opens Panel3, the photo page, and the next
// one opens Panel2, the SMD page.
void TForm3::SpeedButton28Click() {
    ShowOnly(ui.Panel3);
}

void TForm3::SpeedButton29Click() {
    ShowOnly(ui.Panel2);
}

void TForm3::SpeedButton30Click() {
    ShowOnly(ui.Panel4);
}

void TForm3::SpeedButton31Click() {
    ui.Panel5->ShowTitle(); // rebuilt each time the page is chosen
    ShowOnly(ui.Panel5);
}
