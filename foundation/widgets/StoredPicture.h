#pragma once
#include <QImage>
#include <QString>

// A picture stored with the program (drawn by assets/generator at build
// time), by its name: "navbar", "resistor", "colors", "mici", "mari", "chip",
// "sample", "series", "parallel", "icon". A null image when there is none.
QImage StoredPicture(const QString& name);
