#pragma once
// The name of a band colour that a pixel looks like, or "-".
#include <QString>

QString NamePixelColor(int red, int green, int blue);
