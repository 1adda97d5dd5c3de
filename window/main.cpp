// Program entry: one instance per user, then the main window until it closes.
#include "foundation/core/ProductInfo.h"
#include "foundation/platform/Application.h"
#include "foundation/platform/Platform.h"
#include "window/TForm3.h"

#include <QScreen>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

int main(int argc, char** argv) {
    Platform::IgnoreFileSizeSignal();
    const QString problem = TApplication::PrepareDisplay();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    // The command line is not read, and Qt must not act on its own options
    // either (-reverse, -stylesheet FILE...): it gets the program's name only.
    char fallbackName[] = "bandwise";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    TApplication app(qtArgc, qtArgv);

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
