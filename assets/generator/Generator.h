#pragma once
// The program's pictures are drawn by this generator at build time, so every
// pixel can be traced to code. Each Draw function returns one picture.
#include <QImage>

QImage DrawNavigationBar();         // navbar: 304 x 729
QImage DrawResistor();              // resistor: 500 x 300
QImage DrawColorStrip();            // colors: 300 x 70
QImage DrawShadedStrip(int height); // mici (70) and mari (80)
QImage DrawChip();                  // chip: 500 x 300
QImage DrawSamplePhoto();           // sample: 498 x 298
QImage DrawSeriesDiagram();         // series: 250 x 250
QImage DrawParallelDiagram();       // parallel: 250 x 250
QImage DrawIcon(int size);          // icon: size x size
