// The baselines of the start-up benchmark: the smallest Qt Widgets program
// that shows a window of Bandwise's size, built empty, with one label (which
// pays for the font system's first start), and with the label plus the fonts
// the program embeds, registered and set as the program does at start.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#ifdef WITH_FONTS
#include "foundation/platform/Fonts.h"
#endif

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
#ifdef WITH_FONTS
    LoadEmbeddedFonts();
    QApplication::setFont(TahomaFont(11));
#endif
#ifdef WITH_LABEL
    QLabel window(QStringLiteral("Bandwise reads resistor markings"));
#else
    QWidget window;
#endif
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(1008, 729);
    window.show();
    return app.exec();
}
