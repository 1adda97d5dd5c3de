#pragma once
// Photos of resistors drawn by the tests: a body with its bands at any angle
// and size on a plain background, with the faults of real photos on demand
// (blur, noise, coloured light, glare).

#include "bands/core/BandModel.h"
#include "tests/photo/ImagePictures.h"

#include <QImage>
#include <QPointF>

#include <string>
#include <vector>

struct TSyntheticScene {
    std::vector<TBandColor> Colors; // reading order
    bool Reversed = false;          // tolerance band at the left (top) end
    int Width = 640, Height = 400;
    double BodyLength = 300; // pixels
    double AngleDegrees = 0;
    double CenterX = 0.5, CenterY = 0.5; // fractions of the picture
    bool BlueBody = false;
    // The body's colour where not the usual beige or light blue (0).
    QRgb BodyColor = 0;
    double Blur = 0;    // box radius in pixels, applied twice
    double Noise = 0;   // standard deviation in 8-bit levels
    double Kelvin = 0;  // colour of the light; 0 for daylight
    bool Glare = false; // a highlight along the body and a bright spot beside it
    // How much more (above 1) or less saturated the paints come out than the
    // body, as in a close-up or under a dim light.
    double PaintSaturation = 1;
    // Where the bands sit, 0..1 along the body in reading order; empty for
    // the usual places of their count.
    std::vector<double> Places;
    // How bright the rounded ends are beside the rest of the body (below 1
    // where they turn away from the light).
    double EndShade = 1;
    QRgb Background = qRgb(232, 232, 228);
    // Lines printed on the background (squared paper, a schematic's wires),
    // this many pixels apart and turned by GridAngle; 0 for none.
    double GridPitch = 0;
    double GridAngle = 0;
    QRgb GridColor = qRgb(40, 40, 44);
    // The part's shadow on the background, cast this many pixels down and to
    // the right; 0 for none.
    double Shadow = 0;
    // A picture of the surface the part lies on (wood, a print), as large
    // as the scene; where null, the plain Background.
    QImage Surface;
    unsigned Seed = 1;
};

QImage RenderResistor(const TSyntheticScene& scene);

// Where the body's axis ends in the picture, for reading along a line.
struct TSceneAxis {
    double X1, Y1, X2, Y2;
};
TSceneAxis SceneAxis(const TSyntheticScene& scene);

// Where the middle of each band lies in the picture, in reading order.
std::vector<QPointF> BandCenters(const TSyntheticScene& scene);

// A lamp seen through a back-lit panel, drawn over the rendered `scene`: a
// spot washed out to white on the background, as large as a small body,
// beside the body `along` its length from its middle (towards its second
// end), its halo running into the body's side.
void AddGlareSpot(QImage& picture, const TSyntheticScene& scene, double along);

// A varied scene for the benchmark and the tests, numbered: every band count,
// both directions, both body colours, sizes, angles and lights.
TSyntheticScene VariedScene(unsigned number);

// Band colours by name, "Yellow Violet Red Gold", for the tests' messages.
std::string BandNames(const std::vector<TBandColor>& colors);

// A test's name from a case's description: letters and digits kept, the
// rest made '_'.
std::string CaseName(const char* what);
