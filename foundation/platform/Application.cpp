#include "foundation/platform/Application.h"

#include "foundation/core/DisplayScale.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/platform/TypedCharacter.h"
#include "foundation/platform/XDisplay.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The variables set for Qt's start, with the values the user had, so that
// programs started later (the browser) see the environment unchanged.
std::vector<std::pair<const char*, std::optional<QByteArray>>>& SavedEnvironment() {
    static std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    return saved;
}

void SetForQt(const char* name, const std::optional<QByteArray>& value) {
    auto& saved = SavedEnvironment();
    if (std::none_of(saved.begin(), saved.end(),
                     [&](const auto& v) { return std::string_view(v.first) == name; }))
        saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt);
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

void InstallScaledAccessibility(int factor); // ScaledAccessible.cpp
QStyle* MakeFocusStyle(QStyle* base);        // FocusStyle.cpp

namespace {

// Enter on a push button with the focus presses it, as Space does; buttons
// of dialogs take Enter themselves.
QPushButton* ButtonPressedBy(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return nullptr;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & ~Qt::KeypadModifier))
        return nullptr;
    auto* button = qobject_cast<QPushButton*>(receiver);
    if (!button || !button->hasFocus() || !button->isEnabled() || button->autoDefault())
        return nullptr;
    return button;
}

} // namespace

QString TApplication::PrepareDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    // With both displays named and no platform chosen, Qt may take Wayland;
    // the X display is then no reason to refuse.
    const bool waylandToo = platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // The user's own font resolution wins over the desktop's, as it does in Qt.
    double dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    if (platform.isEmpty() || platform.startsWith("xcb")) {
        if (display.isEmpty()) {
            if (!waylandToo)
                return QStringLiteral(
                    "Bandwise needs a graphical display, and none is set (DISPLAY).");
        } else if (const std::optional<std::string> resources = Platform::XResources()) {
            if (dpi <= 0) dpi = XftDpi(*resources);
        } else if (!waylandToo) {
            return QStringLiteral("Bandwise cannot open the display %1.")
                .arg(QString::fromLocal8Bit(display));
        }
    }
    SetScaleFactor(WholeScaleFactor(dpi));
    return {};
}

void TApplication::SetScaleFactor(int factor) {
    scaleFactor_ = factor;
    // Qt's device-independent pixels do the scaling, by this factor only.
    SetForQt("QT_ENABLE_HIGHDPI_SCALING", "0");
    SetForQt("QT_SCALE_FACTOR",
             factor > 1 ? std::optional<QByteArray>(QByteArray::number(factor)) : std::nullopt);
    SetForQt("QT_SCREEN_SCALE_FACTORS", std::nullopt);
    SetForQt("QT_AUTO_SCREEN_SCALE_FACTOR", std::nullopt);
    // Text and style metrics (radio indicators) at 96 dpi in logical pixels.
    SetForQt("QT_FONT_DPI", "96");
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt has read its settings by now.
    for (const auto& [name, value] : SavedEnvironment()) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    LoadEmbeddedFonts();
    setFont(TahomaFont(11));
    setStyle(MakeFocusStyle(QStyleFactory::create(style()->name())));
    InstallScaledAccessibility(scaleFactor_);
}

TApplication::~TApplication() = default;

void TApplication::SetKeyPreview(QWidget* window, std::function<void(QChar)> preview) {
    previewWindow_ = window;
    preview_ = std::move(preview);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // QApplication::notify walks a key press up the parent chain itself,
        // so this is the one place that sees each key press exactly once.
        if (event->type() == QEvent::KeyPress && preview_ && previewWindow_ &&
            receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->window() == previewWindow_) {
            const QChar key = Platform::TypedCharacter(*static_cast<QKeyEvent*>(event));
            if (!key.isNull()) Platform::RunHandler([&] { preview_(key); });
        }
        if (QPushButton* button = ButtonPressedBy(receiver, event)) {
            button->click();
            return true;
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Platform::ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        Platform::ReportError(QStringLiteral("Unknown failure"));
    }
    return false;
}
