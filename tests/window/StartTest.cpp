// The real program started where no display can be opened: one clear line
// and exit code 1, never Qt's abort.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A display number that no X server holds here.
QString FreeDisplay() {
    // Tries numbers upward from 77 until neither the lock file nor the socket of an X server
    // exists for one.
    for (int n = 77;; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

TEST(Start, WithoutADisplaySaysSoInOneLine) {
    const QString display = FreeDisplay();
    // With an empty platform name or xcb, a display that cannot be opened is named in the message;
    // an empty DISPLAY is reported as not set.
    const struct {
        const char* platform;
        QString display;
        QString message;
    } cases[] = {
        {"", display, "Bandwise cannot open the display " + display + ".\n"},
        {"xcb", display, "Bandwise cannot open the display " + display + ".\n"},
        {"", "", "Bandwise needs a graphical display, and none is set (DISPLAY).\n"},
    };
    QTemporaryDir home;
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Otherwise an inherited Wayland session could offer the program a display.
        env.remove("WAYLAND_DISPLAY");
        // Replaces any inherited value, such as offscreen, with which no display would be needed.
        env.insert("QT_QPA_PLATFORM", c.platform);
        env.insert("DISPLAY", c.display);
        env.insert("HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", home.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(BANDWISE_PROGRAM, {});
        ASSERT_TRUE(program.waitForFinished(20000));
        // An abort would be reported as CrashExit, so this tells main's own return of 1 from a
        // crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.platform;
        EXPECT_EQ(program.exitCode(), 1) << c.platform;
        // The whole error output is compared, so one extra line from Qt fails the case.
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()), c.message) << c.platform;
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

} // namespace
