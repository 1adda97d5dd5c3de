#include "photo/PhotoPage.h"

#include "foundation/core/NumberText.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/widgets/StoredPicture.h"
#include "photo/PhotoHint.h"
#include "photo/PictureTransfer.h"
#include "photo/ReadingMenu.h"
#include "photo/ReadingOverlay.h"
#include "photo/core/BandReader.h"
#include "photo/core/ColorName.h"
#include "photo/core/PictureLoader.h"
#include "photo/core/ReadingShown.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QShortcut>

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
    ui.Image11->setToolTip(PhotoHintText());
    ui.Image11->installEventFilter(this);
    // A right-click on the photo, or the menu key on the view, offers the
    // last read's readings.
    for (QWidget* view :
         {static_cast<QWidget*>(ui.Image11), static_cast<QWidget*>(ui.ScrollBox1)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            Platform::RunHandler([&] { PopUpReadings(view, at); });
        });
    }
    ui.Readings->OnChoose = [this](int index) { ChooseReading(index); };
    setAcceptDrops(true);
    connect(ui.Paste, &QShortcut::activated, this,
            [this] { Platform::RunHandler([this] { PastePhoto(); }); });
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

    controls.Overlay = new TReadingOverlay(controls.Image11);
    controls.Readings = new TReadingMenu(this);
    // Only while the page is shown: the shortcut belongs to the visible page.
    controls.Paste = new QShortcut(QKeySequence::Paste, this);
    controls.Paste->setContext(Qt::WindowShortcut);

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
    LoadPhoto(OpenPictureDialog1.FileName);
}

void TPhotoPage::LoadPhoto(const QString& path) {
    const QString upper = AsciiUpper(path);
    // A picture that fails to load throws before it replaces anything.
    if (upper.contains(QLatin1String(".BMP"))) {
        // Read once: both controls share the decoded pixels, and a copy
        // written to later detaches, as a second reading would have been.
        const TLoadedPicture file = LoadPictureFile(path);
        ui.Image10->SetPicture(file.Image, file.BitsPerPixel);
        ui.Image11->SetPicture(file.Image, file.BitsPerPixel);
        ForgetReading();
    }
    if (upper.contains(QLatin1String(".JPG")) || upper.contains(QLatin1String(".JPEG"))) {
        const TLoadedPicture file = LoadPictureFile(path);
        ShowPhoto(file.Image, file.BitsPerPixel);
    }
    WarnAboutShownPhoto();
}

// The hidden holder takes the picture, and the shown bitmap shares its
// pixels: nothing draws on it.
void TPhotoPage::ShowPhoto(const QImage& picture, int bitsPerPixel) {
    ui.Image10->SetPicture(picture, bitsPerPixel);
    ui.Image11->SetPicture(ui.Image10->Picture(), ui.Image10->BitsPerPixel());
    ForgetReading();
}

void TPhotoPage::WarnAboutShownPhoto() {
    const QString caption = QStringLiteral("Image error");
    if (ui.Image11->Picture().width() < 500 || ui.Image11->Picture().height() < 300)
        Platform::ShowMessage(QStringLiteral("This image is too small!"), caption,
                              Platform::MessageButtons::Ok);
    else if (ui.Image11->BitsPerPixel() != 24)
        Platform::ShowMessage(QStringLiteral("This is not a 24-bit color image\"!"), caption,
                              Platform::MessageButtons::Ok);
}

// Ctrl+V: a file copied in a file manager loads as if chosen in "Load"; a
// picture (a screenshot) is shown as a loaded 24-bit photo would be.
void TPhotoPage::PastePhoto() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return Platform::DefaultBeep();
    if (const std::optional<QString> file = PictureFileIn(*data)) return LoadPhoto(*file);
    if (!data->hasImage()) return Platform::DefaultBeep();
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull()) return Platform::DefaultBeep();
    ShowPhoto(picture, 24);
    WarnAboutShownPhoto();
}

void TPhotoPage::dragEnterEvent(QDragEnterEvent* event) {
    if (PictureFileIn(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPhotoPage::dragMoveEvent(QDragMoveEvent* event) {
    if (PictureFileIn(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The file loads once the drop is over, so that the file manager is not kept
// waiting while a warning is open.
void TPhotoPage::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = PictureFileIn(*event->mimeData());
    if (!file) return event->ignore();
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, path = *file] { Platform::RunHandler([&] { LoadPhoto(path); }); },
        Qt::QueuedConnection);
}

bool TPhotoPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.Image11 && event->type() == QEvent::ToolTip) {
        ShowHintInsideWindow(ui.Image11, static_cast<QHelpEvent*>(event)->globalPos(),
                             ui.Image11->toolTip());
        return true;
    }
    return TPanel::eventFilter(watched, event);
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
    TBandReadResult read = ReadBands(ui.Image11->Picture(), line);
    if (read.Readings.empty()) {
        ForgetReading();
        Platform::ShowMessage(QStringLiteral("No resistor bands found here."),
                              QStringLiteral("Picture Analyzer"), Platform::MessageButtons::Ok);
        return;
    }
    state.LastRead = std::move(read);
    state.ChosenReading = 0;
    Bands.Enter(state.LastRead.Readings.front().Colors);
    ShowReading();
    BringBodyIntoView();
}

// The overlay and the view's description follow the reading chosen.
void TPhotoPage::ShowReading() {
    const TBandReading& chosen = state.LastRead.Readings.at(size_t(state.ChosenReading));
    ui.Overlay->Show(state.LastRead, ReadsFromLastBand(state.LastRead.Bands, chosen.Colors),
                     ReadingUnsure(state.LastRead));
    ui.ScrollBox1->setAccessibleDescription(ReadingDescription(chosen));
}

// A new picture: what was read off the last one no longer applies.
void TPhotoPage::ForgetReading() {
    state.LastRead = {};
    state.ChosenReading = -1;
    ui.Overlay->Clear();
    ui.ScrollBox1->setAccessibleDescription(QString());
}

// Scrolls the view to put what was read in the middle of it, where the body
// is not wholly in view already. What was read is the body with its numbers
// (and the word on an unsure reading) where the view can hold them all.
void TPhotoPage::BringBodyIntoView() {
    if (!ui.Overlay->Showing()) return;
    const QRect picture = ui.Image11->Picture().rect();
    const QRect body = ui.Overlay->Outline().boundingRect().toAlignedRect() & picture;
    const QRect drawn = ui.Overlay->geometry() & picture;
    QScrollBar* across = ui.ScrollBox1->horizontalScrollBar();
    QScrollBar* down = ui.ScrollBox1->verticalScrollBar();
    const QSize view = ui.ScrollBox1->viewport()->size();
    const QRect wanted =
        drawn.width() <= view.width() && drawn.height() <= view.height() ? drawn : body;
    if (QRect(QPoint(across->value(), down->value()), view).contains(wanted)) return;
    across->setValue(wanted.center().x() - view.width() / 2);
    down->setValue(wanted.center().y() - view.height() / 2);
}

// `at` in `from`'s pixels; from the keyboard, beside the body when it is in
// view, else in the middle of the view.
void TPhotoPage::PopUpReadings(QWidget* from, QPoint at) {
    if (from == ui.ScrollBox1) {
        const QRect view = ui.ScrollBox1->viewport()->rect();
        at = ui.ScrollBox1->viewport()->mapTo(ui.ScrollBox1, view.center());
        if (ui.Overlay->Showing()) {
            const QPoint body = ui.Image11->mapTo(
                ui.ScrollBox1, ui.Overlay->Outline().boundingRect().center().toPoint());
            if (ui.ScrollBox1->viewport()->geometry().contains(body)) at = body;
        }
    }
    ui.Readings->Fill(state.LastRead.Readings, state.ChosenReading);
    ui.Readings->popup(from->mapToGlobal(at));
}

void TPhotoPage::ChooseReading(int index) {
    if (index < 0 || size_t(index) >= state.LastRead.Readings.size()) return;
    state.ChosenReading = index;
    Bands.Enter(state.LastRead.Readings[size_t(index)].Colors);
    ShowReading();
}
