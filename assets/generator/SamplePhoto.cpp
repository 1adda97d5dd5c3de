#include "Generator.h"

// Placeholder picture of the right size until the sample photo is drawn.
QImage DrawSamplePhoto() { QImage i(498, 298, QImage::Format_RGB32); i.fill(0xD8D8D8); return i; }
