#pragma once
// Pictures with no resistor in them, drawn by the tests: the surfaces a
// photo may show on its own or a resistor may lie on (a plain field with a
// sensor's noise, pure colour noise, a smooth gradient, ruled or printed
// paper, wood grain).

#include <QImage>

struct TSurface {
    enum class TKind { Field, ColourNoise, Gradient, Grid, Wood };
    TKind Kind = TKind::Field;
    int Width = 640, Height = 480;
    QRgb Tint = qRgb(215, 195, 160); // the surface's colour
    // Each channel of each pixel moved by up to this many 8-bit levels
    // either way.
    double Noise = 0;
    unsigned Seed = 1;
};

QImage RenderSurface(const TSurface& surface);
