/*
 * Registers the bundled font files once per process and builds fonts that find them by family
 * name.
 */
#include "app/Fonts.h"

#include <QFontDatabase>

void LoadEmbeddedFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (const char* file :
         {":/fonts/Carlito-Regular.ttf", ":/fonts/Carlito-Bold.ttf", ":/fonts/tahoma.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}

static QFont PixelFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    // A pixel size keeps text at the same height whatever the screen's logical dpi, so it fits the
    // fixed layouts.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QFont CalibriFont(int pixelHeight, bool bold) {
    return PixelFont(QStringLiteral("Carlito"), pixelHeight, bold);
}

QFont TahomaFont(int pixelHeight) {
    return PixelFont(QStringLiteral("Tahoma"), pixelHeight, false);
}
