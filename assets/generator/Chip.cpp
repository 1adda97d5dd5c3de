#include "Generator.h"

// Placeholder picture of the right size until the chip artwork is drawn.
QImage DrawChip() { QImage i(500, 300, QImage::Format_RGB32); i.fill(0xD0D0D0); return i; }
