#pragma once
#include <QFont>

// Calibri and Tahoma are not on Linux: the program embeds Carlito (metric
// compatible with Calibri) and Wine's Tahoma and asks for them by pixel size,
// so text has the same height on every screen.
void LoadEmbeddedFonts();
QFont CalibriFont(int pixelHeight, bool bold = false);
QFont TahomaFont(int pixelHeight);
