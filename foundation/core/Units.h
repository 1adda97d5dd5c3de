#pragma once
// The resistance units, smallest first. Every page that names a unit, scales a
// value into one or reads one from a chooser takes it from this ladder.

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

struct TOhmUnit {
    std::u16string_view Symbol; // shown after a space: "4.7 kΩ"
    double Ohms;                // ohms in one unit
};

// Indices into OhmUnits; the unit choosers list them in this order.
enum TOhmUnitIndex : std::size_t { ouMilliohm, ouOhm, ouKiloohm, ouMegaohm, ouGigaohm };

inline constexpr std::array<TOhmUnit, 5> OhmUnits{{
    {u"mΩ", 1e-3},
    {u"Ω", 1},
    {u"kΩ", 1e3},
    {u"MΩ", 1e6},
    {u"GΩ", 1e9},
}};

// Each unit is this many of the one before it.
inline constexpr double kUnitStep = 1000;

// The unit a value of `ohms` is shown in: the largest from `smallest` up that
// the value reaches, `smallest` itself below that (zero, negative values).
constexpr std::size_t UnitFor(double ohms, std::size_t smallest) {
    std::size_t unit = smallest;
    while (unit + 1 < OhmUnits.size() && ohms >= OhmUnits[unit + 1].Ohms)
        ++unit;
    return unit;
}

// `ohms` counted in `unit`. Under an ohm it multiplies by the whole number of
// units in an ohm rather than dividing by a fraction that a double cannot hold
// exactly, so every result is rounded once.
constexpr double InUnit(double ohms, std::size_t unit) {
    const double size = OhmUnits[unit].Ohms;
    return size < 1 ? ohms * (1 / size) : ohms / size;
}

inline QString UnitSymbol(std::size_t unit) {
    const std::u16string_view symbol = OhmUnits[unit].Symbol;
    return QString::fromUtf16(symbol.data(), static_cast<qsizetype>(symbol.size()));
}

static_assert(1 / OhmUnits[ouMilliohm].Ohms == kUnitStep);
static_assert(OhmUnits[ouGigaohm].Ohms / OhmUnits[ouMegaohm].Ohms == kUnitStep);
static_assert(UnitFor(999.5, ouOhm) == ouOhm && UnitFor(1e3, ouOhm) == ouKiloohm);
static_assert(UnitFor(0.5, ouMilliohm) == ouMilliohm && UnitFor(5e12, ouOhm) == ouGigaohm);
