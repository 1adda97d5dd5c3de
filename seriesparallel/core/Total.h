#pragma once
// Totals of two resistors in series or in parallel, and the total's text.
// Pure functions: no window is needed to use or test them.

#include <QString>

// The unit index of the two unit choosers, into OhmUnits: mΩ, Ω, kΩ, MΩ, GΩ.
using TResistanceUnit = int;

// value × the ohms in one unit; a result beyond the range of a double throws
// std::runtime_error ("Floating point overflow").
double ToOhms(double value, TResistanceUnit unit);

// Series: r1 + r2. Parallel: r1·r2 / (r1 + r2), with product and sum held in
// extended precision, and 0 when r1 + r2 = 0. A total beyond the range of a
// double throws std::runtime_error ("Floating point overflow").
double CalculateTotal(double r1, double r2, bool seriesMode);

// The total with five significant digits and the unit chosen from its
// magnitude before rounding ("150 Ω", "2.35 kΩ", "1000 mΩ").
QString FormatTotalText(double total, QChar separator);
QString FormatTotalText(double total);
