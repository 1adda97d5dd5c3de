#pragma once
// Reading a resistance as people write it: 4700, 4.7k, 4k7, 4K7, 4R7, 0R47,
// 2M2, 1G, 470m, "4.7 kΩ", with a point or the user's decimal separator.
// The letters are the units of the Series / Parallel page: m milli, R (or
// none) ohms, k kilo, M mega, G giga; as the decimal point (4k7) or after the
// number (4.7k).

#include "foundation/core/Decimal.h"

#include <QString>

#include <optional>

// An index into OhmUnits (Units.h), as the unit choosers give it.
using TResistanceUnit = int;

struct TTypedResistance {
    double Number; // as ParseNumber reads it, never negative
    TResistanceUnit Unit;
};

std::optional<TTypedResistance> ReadResistance(const QString& text);
// Whether ReadResistance fails only because the number, written right, lies
// beyond the range of a double ("1.8e308", "1e400k").
bool ResistanceBeyondDouble(const QString& text);

// ParseNumber with the user's decimal separator, or else with a point; a
// number without digits (".") or with an exponent without them ("1e") fails.
std::optional<double> ReadNumberText(const QString& text);

// The value in ohms as the decimal that was typed.
TDecimal ExactOhms(const TTypedResistance& typed);
