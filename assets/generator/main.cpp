// Writes every picture of the program as PNG into the folder given as the
// first argument.
#include "Generator.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

bool Save(const QImage& picture, const QString& path) {
    if (picture.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The icon's background colour (that of its bottom-left pixel) made
// transparent, as the About page shows it.
QImage WithClearBackground(const QImage& icon) {
    QImage clear = icon.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = icon.pixel(0, icon.height() - 1);
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x)
            if (line[x] == background) line[x] = qRgba(0, 0, 0, 0);
    }
    return clear;
}

} // namespace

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
        if (!Save(picture, folder + '/' + QLatin1String(name) + ".png")) return 1;
    }
    // The desktop's icons, installed into the icon theme rather than embedded.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        if (!Save(WithClearBackground(DrawIcon(size)),
                  folder + QStringLiteral("/icon-%1.png").arg(size)))
            return 1;
    }
    return 0;
}
