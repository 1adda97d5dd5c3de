#include "foundation/platform/Controls.h"

#include "foundation/platform/Platform.h"
#include "foundation/platform/TypedCharacter.h"
#include "foundation/platform/XDisplay.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <cstdlib>
#include <optional>

void Place(QWidget* control, int left, int top, int width, int height,
           const QString& accessibleName) {
    control->setGeometry(left, top, width, height);
    if (!accessibleName.isEmpty()) control->setAccessibleName(accessibleName);
}

static void SetColor(QWidget* w, QPalette::ColorRole role, QRgb color) {
    QPalette palette = w->palette();
    palette.setColor(role, QColor::fromRgb(color));
    w->setPalette(palette);
}

// ---- TPanel ----------------------------------------------------------------

TPanel::TPanel(QWidget* parent, QRgb color) : QWidget(parent) {
    setAutoFillBackground(true);
    SetColor(this, QPalette::Window, color);
}

// ---- TImage ----------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true); // moves without a button count too
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImage::SetPicture(const QImage& picture, int bitsPerPixel) {
    picture_ = picture.format() == QImage::Format_RGB32
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB32);
    bitsPerPixel_ = bitsPerPixel;
    if (AutoSize) resize(picture_.size());
    update();
}

std::uint32_t TImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return 0xFFFFFFFFu;
    const QRgb rgb = reinterpret_cast<const QRgb*>(picture_.constScanLine(y))[x];
    return static_cast<std::uint32_t>(qRed(rgb)) | static_cast<std::uint32_t>(qGreen(rgb)) << 8 |
           static_cast<std::uint32_t>(qBlue(rgb)) << 16;
}

void TImage::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    const QRect area = event->rect() & picture_.rect();
    painter.drawImage(area.topLeft(), picture_, area);
}

// The picture pixel under the mouse. On a scaled desktop one picture pixel
// covers several screen pixels; Qt rounds the mouse position to its own
// pixels, which names the next picture pixel on the right or lower half of
// one, so the pointer is asked for in screen pixels.
static QPoint PicturePoint(const QWidget* image, const QMouseEvent* event) {
    const QPointF at = event->position();
    const QPoint atEvent(static_cast<int>(std::floor(at.x())),
                         static_cast<int>(std::floor(at.y())));
    const qreal ratio = image->devicePixelRatioF();
    if (ratio <= 1) return atEvent;
    const std::optional<QPoint> pointer = Platform::PointerInWindow(image->window());
    if (!pointer) return atEvent;
    const QPoint origin = image->mapTo(image->window(), QPoint(0, 0));
    const QPoint exact(static_cast<int>(std::floor(pointer->x() / ratio)) - origin.x(),
                       static_cast<int>(std::floor(pointer->y() / ratio)) - origin.y());
    // The pointer may have moved on since the event, and a test's event has
    // no pointer at all: the event's own place wins unless they agree.
    const QPoint gap = exact - atEvent;
    return std::abs(gap.x()) <= 1 && std::abs(gap.y()) <= 1 ? exact : atEvent;
}

// Finding the pixel may ask the X server where the pointer is: only for a
// picture that has a handler to give it to.
void TImage::mousePressEvent(QMouseEvent* event) {
    if (!OnMouseDown) return;
    const QPoint p = PicturePoint(this, event);
    Platform::RunHandler([&] { OnMouseDown(event->button(), p.x(), p.y()); });
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (!OnMouseUp) return;
    const QPoint p = PicturePoint(this, event);
    Platform::RunHandler([&] { OnMouseUp(event->button(), p.x(), p.y()); });
}

// The second press of a double-click comes as this event alone: it is a press
// too, and the pixel is found once for both handlers.
void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!OnMouseDown && !OnDoubleClick) return;
    const QPoint p = PicturePoint(this, event);
    if (OnMouseDown) Platform::RunHandler([&] { OnMouseDown(event->button(), p.x(), p.y()); });
    if (OnDoubleClick) Platform::RunHandler([&] { OnDoubleClick(event->button(), p.x(), p.y()); });
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    if (!OnMouseMove) return;
    const QPoint p = PicturePoint(this, event);
    Platform::RunHandler([&] { OnMouseMove(p.x(), p.y()); });
}

// ---- TLabel ----------------------------------------------------------------

void InstallLabelAccessibility(); // LabelAccessible.cpp

TLabel::TLabel(QWidget* parent, const QString& caption, const QFont& font, int left, int top)
    : QLabel(parent) {
    // The text is set only once this is a TLabel, since setting it makes Qt
    // create the label's accessible interface, which then stays.
    InstallLabelAccessibility();
    setText(caption);
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    move(left, top);
    adjustSize();
}

QSize TLabel::sizeHint() const {
    if (text().isEmpty()) return QLabel::sizeHint(); // no text to lay out
    ensurePolished();
    // QLabel measures within 2000 pixels, without the centring flags.
    const int flags =
        int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
    return fontMetrics().boundingRect(0, 0, 2000, 2000, flags, text()).size();
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    if (AutoSize) adjustSize();
}

void TLabel::SetFontColor(QRgb color) {
    SetColor(this, QPalette::WindowText, color);
}

// ---- TEdit -----------------------------------------------------------------

TEdit::TEdit(QWidget* parent, const QString& text, const QFont& font, QRgb textColor)
    : QLineEdit(parent) {
    // The font first: text given to the constructor would be laid out and
    // shaped in the window's font, then again in the edit's own.
    setFont(font);
    setText(text);
    SetColor(this, QPalette::Text, textColor);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (!OnKeyPress) return QLineEdit::keyPressEvent(event);
    QChar key = Platform::TypedCharacter(*event);
    if (key.isNull()) {
        // A key that types no character is never filtered, and the edit must
        // not insert the text Qt attaches to it (Alt+5 comes with "5").
        QKeyEvent noText(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                         event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                         event->isAutoRepeat(), event->count(), event->device());
        QLineEdit::keyPressEvent(&noText);
        event->setAccepted(noText.isAccepted());
        return;
    }
    if (!Platform::RunHandler([&] { OnKeyPress(key); })) key = QChar();
    if (key.isNull()) {
        event->accept(); // cancelled: the edit never receives it
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- buttons ---------------------------------------------------------------

TButton::TButton(QWidget* parent, const QString& caption, const QFont& font)
    : QPushButton(caption, parent) {
    setFont(font);
    QObject::connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) Platform::RunHandler(OnClick);
    });
}

TSpeedButton::TSpeedButton(QWidget* parent, const QString& caption, const QFont& font)
    : QPushButton(caption, parent) {
    setFont(font);
    setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
}

void TSpeedButton::mousePressEvent(QMouseEvent* event) {
    setDown(true);
    const QPoint p = event->position().toPoint();
    if (OnMouseDown) Platform::RunHandler([&] { OnMouseDown(event->button(), p.x(), p.y()); });
}

void TSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent*) {
    setDown(false);
}

// ---- TRadioGroup -----------------------------------------------------------

TRadioGroup::TRadioGroup(QWidget* parent, const QString& caption, const QStringList& items,
                         const QFont& font, int columns)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    setFont(font);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setAccessibleName(items[i]);
        group_->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
        buttons_.push_back(button);
        // Tab stops at the chosen item only; the arrow keys move between items.
        button->setFocusPolicy(Qt::ClickFocus);
        // toggled(true) fires once per change of selection, and not when the
        // selected item is clicked again.
        QObject::connect(button, &QRadioButton::toggled, this, [this, button, i](bool on) {
            button->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
            if (!on || reverting_) return;
            if (OnClick && !Platform::RunHandler(OnClick)) return Revert();
            chosen_ = int(i);
        });
    }
}

// A change of selection that was refused (the window is busy) is undone, so
// that the item shown is the one the page acts on.
void TRadioGroup::Revert() {
    reverting_ = true;
    if (chosen_ >= 0) {
        Item(chosen_)->setChecked(true);
    } else if (QAbstractButton* shown = group_->checkedButton()) {
        group_->setExclusive(false);
        shown->setChecked(false);
        group_->setExclusive(true);
    }
    reverting_ = false;
}

int TRadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    buttons_.at(static_cast<size_t>(index))->setChecked(true);
}

// ---- TMemo, TScrollBox -----------------------------------------------------

TMemo::TMemo(QWidget* parent, const QStringList& lines, const QFont& font) : QTextEdit(parent) {
    setFont(font);
    setReadOnly(true);
    setAcceptRichText(false);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    document()->setDocumentMargin(2);
    setPlainText(lines.join('\n'));
    QTextBlockFormat spacing;
    spacing.setLineHeight(QFontMetrics(font).height(), QTextBlockFormat::FixedHeight);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spacing);
}

TScrollBox::TScrollBox(QWidget* parent, TImage* content) : QScrollArea(parent) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain); // one line: a sunken box would be two pixels deep
    setLineWidth(1);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(content);
}

// ---- TFileDialog -----------------------------------------------------------

QStringList TFileDialog::QtFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList result;
    // Each text already names its patterns, as in "Bitmaps (*.bmp)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i];
    return result;
}

QStringList TFileDialog::Patterns(const QString& filter, int index) {
    const QStringList parts = filter.split('|');
    const qsizetype at = 2 * qsizetype(index) - 1;
    if (index < 1 || at >= parts.size()) return {};
    return parts[at].split(';', Qt::SkipEmptyParts);
}

QString TFileDialog::Extension() const {
    // The chosen filter's extension when it has exactly one, else the default.
    const QStringList patterns = Patterns(Filter, FilterIndex);
    QString ext = patterns.size() == 1 && patterns[0].startsWith(QStringLiteral("*."))
                      ? patterns[0].mid(1)
                      : DefaultExt;
    ext.remove('*');
    if (ext == QStringLiteral(".") || ext.contains('?')) return {};
    return ext.isEmpty() || ext.startsWith('.') ? ext : '.' + ext;
}

bool TFileDialog::Execute(QWidget* parent) {
    QString chosen;
    if (const auto& answer = Platform::ActiveHooks().fileDialog) {
        chosen = answer(*this);
    } else {
        // Qt's own dialog on every desktop: the desktops' dialogs read a
        // filter's patterns apart by spaces, and ours are apart by ";".
        QFileDialog dialog(parent, Title, InitialDir);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(ForSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(ForSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (ForSaving) dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const QStringList filters = QtFilters(Filter);
        dialog.setNameFilters(filters);
        auto* files = dialog.findChild<QFileSystemModel*>();
        const auto useFilter = [&](int index) {
            FilterIndex = index;
            if (files) files->setNameFilters(Patterns(Filter, index));
            if (ForSaving) dialog.setDefaultSuffix(Extension().mid(1));
        };
        const int first = FilterIndex >= 1 && FilterIndex <= filters.size() ? FilterIndex : 1;
        if (!filters.isEmpty()) dialog.selectNameFilter(filters[first - 1]);
        useFilter(first);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& text) {
            if (filters.contains(text)) useFilter(int(filters.indexOf(text)) + 1);
        });
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (chosen.isEmpty()) return false;
    if (ForSaving && QFileInfo(chosen).suffix().isEmpty()) chosen += Extension();
    FileName = chosen;
    return true;
}
