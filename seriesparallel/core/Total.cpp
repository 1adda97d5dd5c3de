#include "seriesparallel/core/Total.h"

#include "app/core/NumberText.h"

#include <cmath>
#include <stdexcept>

namespace {

// Arithmetic that leaves the range of a double is a failure, never an
// infinite value shown in a field.
double Checked(double result) {
    if (std::isinf(result)) throw std::runtime_error("Floating point overflow");
    return result;
}

struct TTotalUnit {
    double below;   // the unit applies to totals under this bound
    double divisor; // ohms per unit; 0 for mΩ, which multiplies by 1000
    const char16_t* text;
};

constexpr TTotalUnit kTotalUnits[] = {
    {1.0, 0, u" mΩ"}, // never used for 0, see FormatTotalText
    {1e3, 1.0, u" Ω"}, {1e6, 1e3, u" kΩ"}, {1e9, 1e6, u" MΩ"}, {INFINITY, 1e9, u" GΩ"},
};

} // namespace

double ToOhms(double value, TResistanceUnit unit) {
    return Checked(value * UnitFactor(unit));
}

double CalculateTotal(double r1, double r2, bool seriesMode) {
    if (seriesMode) return Checked(r1 + r2);
    // 80-bit extended on x86-64: the product of two large values stays in range
    // and the sum keeps its low bits until the one rounding of the quotient.
    const long double sum = static_cast<long double>(r1) + r2;
    if (sum == 0) return 0;
    const long double product = static_cast<long double>(r1) * r2;
    return Checked(static_cast<double>(product / sum));
}

QString FormatTotalText(double total, QChar separator) {
    // Zero is shown in ohms; everything else by its magnitude before rounding,
    // so 999.996 Ω stays "1000 Ω" rather than becoming 1 kΩ.
    const TTotalUnit* unit = &kTotalUnits[1];
    if (total != 0) {
        unit = &kTotalUnits[0];
        while (total >= unit->below)
            ++unit;
    }
    const double shown = unit->divisor == 0 ? total * 1000 : total / unit->divisor;
    return FormatGeneral(shown, 5, separator) + QString::fromUtf16(unit->text);
}

QString FormatTotalText(double total) {
    return FormatTotalText(total, DecimalSeparator());
}
