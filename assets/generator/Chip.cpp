// The chip resistor seen from above, as the SMD page prints its code on it:
// a grey gradient ground in a one-pixel frame, two tinned end terminals and
// a black body between them.
#include "Generator.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kTop = 83, kBottom = 212; // rows of the chip, both included
constexpr int kBodyLeft = 148, kBodyRight = 352;
constexpr int kLeftTerminal = 107, kRightTerminalEnd = 394;

// A fixed pseudo-random grain, so every build draws the same picture.
int Grain(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 25u) - 12;
}

// Light grey metal, brighter towards the middle row, with a grain.
QRgb TerminalPixel(int x, int y) {
    const int fromMiddle = std::abs(2 * y - (kTop + kBottom));
    const int level = 205 - fromMiddle * 30 / (kBottom - kTop) + Grain(x, y);
    const int v = std::clamp(level, 150, 235);
    return qRgb(v, v, std::min(255, v + 4));
}

} // namespace

QImage DrawChip() {
    QImage image(500, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const int v = 236 - y * 40 / (image.height() - 1); // light grey, darker downwards
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(v, v, v);
    }

    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);

    // A soft shadow below and right of the chip.
    painter.setPen(Qt::NoPen);
    for (int i = 1; i <= 6; ++i) {
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRect(kLeftTerminal + i, kTop + i, kRightTerminalEnd - kLeftTerminal + 1,
                         kBottom - kTop + 1);
    }
    painter.end();

    for (int y = kTop; y <= kBottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = kLeftTerminal; x <= kRightTerminalEnd; ++x)
            line[x] = (x >= kBodyLeft && x <= kBodyRight) ? qRgb(0, 0, 0) : TerminalPixel(x, y);
    }
    return image;
}
