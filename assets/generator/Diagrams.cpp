#include "Generator.h"

// Placeholder pictures of the right sizes until the diagrams and icon are drawn.
QImage DrawSeriesDiagram() { QImage i(250, 250, QImage::Format_RGB32); i.fill(0xE0E0E0); return i; }
QImage DrawParallelDiagram() { QImage i(250, 250, QImage::Format_RGB32); i.fill(0xE0E0E0); return i; }
QImage DrawIcon(int size) { QImage i(size, size, QImage::Format_RGB32); i.fill(0xF0F0F0); return i; }
