// Writes every picture of the program into the folder given as the first
// argument: as PNG, to look at, and as raw 32-bit pixels, which the program
// embeds because it can use them at start without decoding.
#include "Generator.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtEndian>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

// "BWPX", width and height as 32-bit little-endian numbers, then the rows of
// 0xFFRRGGBB pixels as QImage::Format_RGB32 holds them (foundation/widgets/StoredPicture.cpp).
static bool WriteRaw(const QImage& picture, const QString& path) {
    const QImage rgb32 = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray data("BWPX");
    char size[8];
    qToLittleEndian<quint32>(static_cast<quint32>(rgb32.width()), size);
    qToLittleEndian<quint32>(static_cast<quint32>(rgb32.height()), size + 4);
    data.append(size, 8);
    for (int y = 0; y < rgb32.height(); ++y)
        for (int x = 0; x < rgb32.width(); ++x) {
            char pixel[4];
            qToLittleEndian<quint32>(rgb32.pixel(x, y), pixel);
            data.append(pixel, 4);
        }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The icon's background colour (that of its bottom-left pixel) made
// transparent, as the About page shows it.
static QImage WithClearBackground(const QImage& icon) {
    QImage clear = icon.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = icon.pixel(0, icon.height() - 1);
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x)
            if (line[x] == background) line[x] = qRgba(0, 0, 0, 0);
    }
    return clear;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text in pictures needs fonts
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    const std::vector<std::pair<const char*, std::function<QImage()>>> pictures = {
        {"navbar", DrawNavigationBar},
        {"resistor", DrawResistor},
        {"colors", DrawColorStrip},
        {"mici", [] { return DrawShadedStrip(70); }},
        {"mari", [] { return DrawShadedStrip(80); }},
        {"chip", DrawChip},
        {"sample", DrawSamplePhoto},
        {"series", DrawSeriesDiagram},
        {"parallel", DrawParallelDiagram},
        {"icon", [] { return DrawIcon(64); }},
    };
    for (const auto& [name, draw] : pictures) {
        const QImage picture = draw().convertToFormat(QImage::Format_RGB888);
        const QString path = folder + '/' + QLatin1String(name);
        if (!picture.save(path + ".png", "PNG") || !WriteRaw(picture, path + ".bwp")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // The desktop's icons, installed into the icon theme rather than embedded.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = folder + QStringLiteral("/icon-%1.png").arg(size);
        if (!WithClearBackground(DrawIcon(size)).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
