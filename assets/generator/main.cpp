// Writes every picture of the program as PNG into the folder given as the
// first argument.
#include "Generator.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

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
        const QString path = folder + '/' + QLatin1String(name) + ".png";
        if (!picture.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
