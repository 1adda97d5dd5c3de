// The baseline of the start-up benchmark: the smallest Qt Widgets program
// that shows a window of Bandwise's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(1008, 729);
    window.show();
    return app.exec();
}
