/*
 * Registers the three font files held in the program's resources with Qt, then builds fonts by
 * family name at a given pixel height. The two builders load nothing themselves, so
 * LoadEmbeddedFonts has to run before text is drawn with them, or Qt may substitute another
 * family.
 */
#include "foundation/platform/Fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

void LoadEmbeddedFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (const char* file :
         {":/fonts/Carlito-Regular.ttf", ":/fonts/Carlito-Bold.ttf", ":/fonts/tahoma.ttf"}) {
        // Stored uncompressed, a font is read where it lies in the program:
        // nothing is unpacked or copied at start.
        const QResource resource(QString::fromLatin1(file));
        // fromRawData makes no copy, so the bytes must outlive the font. Compressed data cannot be
        // used where it lies and goes by its path instead.
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                        static_cast<qsizetype>(resource.size())));
        else
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
}

static QFont PixelFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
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
