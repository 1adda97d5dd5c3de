// The baselines of the start-up benchmark: the smallest Qt Widgets program
// that shows a window of Bandwise's size, built once empty and once showing
// one line of text (which pays for the font system's first start).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
#ifdef WITH_TEXT
    QLabel window(QStringLiteral("Bandwise reads resistor markings"));
#else
    QWidget window;
#endif
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(1008, 729);
    window.show();
    return app.exec();
}
