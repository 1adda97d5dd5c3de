#include "Generator.h"

// Placeholder pictures of the right sizes until the band artwork is drawn.
QImage DrawResistor() { QImage i(500, 300, QImage::Format_RGB32); i.fill(0xBFBFBF); return i; }
QImage DrawColorStrip() { QImage i(300, 70, QImage::Format_RGB32); i.fill(0x808080); return i; }
QImage DrawShadedStrip(int height) { QImage i(300, height, QImage::Format_RGB32); i.fill(0x808080); return i; }
