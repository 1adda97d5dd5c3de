// Program entry: one instance per user, then the main window until it closes.
#include "app/TForm3.h"
#include "app/core/ProductInfo.h"
#include "app/platform/Application.h"
#include "app/platform/Platform.h"

#include <QScreen>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

int main(int argc, char** argv) {
    Platform::IgnoreFileSizeSignal();
    TApplication::DisableScaling();
    // Qt aborts with a long text when no display is reachable; say it in one line.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "Bandwise needs a graphical display, and none is set (DISPLAY).\n");
        return 1;
    }
    TApplication app(argc, argv);

    auto lock = std::make_unique<Platform::InstanceLock>(ProductName);
    if (lock->result() == Platform::LockResult::HeldByOther) {
        lock.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        lock = std::make_unique<Platform::InstanceLock>(ProductName);
        if (lock->result() == Platform::LockResult::HeldByOther) {
            Platform::DefaultBeep();
            return 0;
        }
    }
    // A lock that cannot be made at all (no private folder) does not stop the
    // program: refusing would keep it from ever starting.

    QApplication::setApplicationName(ProductName);
    QApplication::setApplicationDisplayName(ProductName);
    TForm3 form(&app);
    const QRect screen = app.primaryScreen()->availableGeometry();
    form.move(screen.center() - form.rect().center());
    form.show();
    app.exec();
    return 0;
}
