/*
 * Sets up scaling, fonts and the default font, then passes each event through one override of
 * notify. That override offers typed characters to the preview before normal delivery and turns
 * escaping exceptions into error reports.
 */
#include "app/platform/Application.h"

#include "app/Fonts.h"
#include "app/platform/Platform.h"
#include "app/platform/TypedCharacter.h"

#include <QKeyEvent>
#include <QWidget>

void TApplication::DisableScaling() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Needs the base application to exist, and comes before the default font is chosen.
    LoadEmbeddedFonts();
    setFont(TahomaFont(11));
}

TApplication::~TApplication() = default;

void TApplication::SetKeyPreview(QWidget* window, std::function<void(QChar)> preview) {
    // A QPointer, so it turns null and previewing stops once the window is destroyed.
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
            // The widget test above comes before the cast because key events also reach non-widget
            // receivers such as QWindow.
            const QChar key = Platform::TypedCharacter(*static_cast<QKeyEvent*>(event));
            if (!key.isNull()) Platform::RunHandler([&] { preview_(key); });
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Platform::ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        Platform::ReportError(QStringLiteral("Unknown failure"));
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}
