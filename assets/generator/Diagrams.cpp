// The two circuit diagrams of the Series / Parallel page and the program's
// icon.
#include "Generator.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSide = 250;
// 125, the row on which both diagrams put their terminals.
constexpr int kMid = kSide / 2;
const QColor kGround(0xE6, 0xE6, 0xE6);
const QColor kFrame(0x9A, 0x9A, 0x9A);

QFont LabelFont() {
    QFont font(QStringLiteral("Carlito"));
    // Sized in pixels, so the label does not depend on the picture's DPI.
    font.setPixelSize(17);
    font.setBold(true);
    return font;
}

// Light grey ground inside a thin grey frame; black 2-pixel lines.
void DiagramGround(QPainter& painter, QImage& picture) {
    picture.fill(kGround);
    // The painter stays active on return, with the black pen and label font set for the shapes
    // that follow. The caller must end it before handing out the picture.
    painter.begin(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kFrame, 1));
    // A one-pixel outline covers one pixel more than the given width, so 249 puts the right and
    // bottom edges on the last column and row.
    painter.drawRect(0, 0, kSide - 1, kSide - 1);
    painter.setPen(QPen(Qt::black, 2));
    painter.setFont(LabelFont());
}

// An open terminal: a circle on the ground, marked R above it.
void Terminal(QPainter& painter, QPointF centre) {
    painter.setBrush(kGround);
    // The 6 is a radius: a terminal centred at x = 20 reaches x = 26, where its wire begins.
    painter.drawEllipse(centre, 6, 6);
    painter.drawText(QRectF(centre.x() - 15, centre.y() - 40, 30, 24), Qt::AlignCenter,
                     QStringLiteral("R"));
}

// A resistor: a white rectangle centred on `centre`, its name above it.
void Resistor(QPainter& painter, QPointF centre, const QString& name) {
    // The opaque fill hides the wire underneath, so wires have to be drawn before the resistors on
    // them.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(centre.x() - 25, centre.y() - 11, 50, 22));
    painter.drawText(QRectF(centre.x() - 25, centre.y() - 38, 50, 24), Qt::AlignCenter, name);
}

// A filled dot marking where wires join. It leaves the brush black, so each shape sets its own
// brush first.
void Node(QPainter& painter, QPointF at) {
    painter.setBrush(Qt::black);
    painter.drawEllipse(at, 3.5, 3.5);
}

} // namespace

QImage DrawSeriesDiagram() {
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    QPainter painter;
    DiagramGround(painter, picture);
    // One wire runs the full width, and the resistors then cover x 57 to 107 and 143 to 193 of it.
    painter.drawLine(QPointF(26, kMid), QPointF(224, kMid));
    Resistor(painter, QPointF(82, kMid), QStringLiteral("R1"));
    Resistor(painter, QPointF(168, kMid), QStringLiteral("R2"));
    Terminal(painter, QPointF(20, kMid));
    Terminal(painter, QPointF(230, kMid));
    painter.end();
    return picture;
}

QImage DrawParallelDiagram() {
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    QPainter painter;
    DiagramGround(painter, picture);
    // The branches lie at y = 75 and y = 175, which leaves room for each name above its resistor.
    constexpr int left = 62, right = 188, top = kMid - 50, bottom = kMid + 50;
    painter.drawLine(QPointF(26, kMid), QPointF(left, kMid));
    painter.drawLine(QPointF(right, kMid), QPointF(224, kMid));
    painter.drawLine(QPointF(left, top), QPointF(left, bottom));
    painter.drawLine(QPointF(right, top), QPointF(right, bottom));
    painter.drawLine(QPointF(left, top), QPointF(right, top));
    painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    Resistor(painter, QPointF(kMid, top), QStringLiteral("R1"));
    Resistor(painter, QPointF(kMid, bottom), QStringLiteral("R2"));
    // Drawn after the wires, on the middle of each vertical rail where the lead from the terminal
    // meets it.
    Node(painter, QPointF(left, kMid));
    Node(painter, QPointF(right, kMid));
    Terminal(painter, QPointF(20, kMid));
    Terminal(painter, QPointF(230, kMid));
    painter.end();
    return picture;
}

// A resistor lying across a violet disc; the background #F0F0F0 is the
// icon's transparent colour, so no part of the drawing uses it.
QImage DrawIcon(int size) {
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are on a 64 x 64 grid: size 128 doubles them and size 16 quarters
    // them, line widths included.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x6A, 0x3D, 0x9A));
    painter.drawEllipse(QRectF(3, 3, 58, 58));

    // The round caps add half the width at each end, so the lead spans 6.5 to 57.5, still within
    // the disc.
    painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 32), QPointF(56, 32));

    painter.setPen(QPen(QColor(0x5A, 0x44, 0x2A), 1));
    painter.setBrush(QColor(0xE3, 0xC8, 0x8F));
    painter.drawRoundedRect(QRectF(17, 24, 30, 16), 5, 5);
    // No outline for the bands, which would otherwise inherit the body's brown pen.
    painter.setPen(Qt::NoPen);
    const QColor bands[] = {QColor(0x8B, 0x4A, 0x1C), Qt::black, QColor(0xD0, 0x20, 0x20),
                            QColor(0xC9, 0xA2, 0x27)};
    // Left edges, one per entry of `bands`. The first three are 5 apart and the last stands off by
    // 8.5, a wider gap before the final band.
    const double bandX[] = {21.5, 26.5, 31.5, 40};
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(bands[i]);
        // Spans y 24.5 to 39.5, half a unit inside the body's 24 to 40, so its outline stays
        // visible.
        painter.drawRect(QRectF(bandX[i], 24.5, 3, 15));
    }
    painter.end();
    return picture;
}
