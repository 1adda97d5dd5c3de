#include "seriesparallel/core/Total.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/Units.h"

#include <cmath>
#include <stdexcept>

namespace {

// Arithmetic that leaves the range of a double is a failure, never an
// infinite value shown in a field.
double Checked(double result) {
    if (std::isinf(result)) throw std::runtime_error("Floating point overflow");
    return result;
}

} // namespace

double ToOhms(double value, TResistanceUnit unit) {
    return Checked(value * OhmUnits.at(static_cast<size_t>(unit)).Ohms);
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
    const size_t unit = total == 0 ? ouOhm : UnitFor(total, ouMilliohm);
    return FormatGeneral(InUnit(total, unit), 5, separator) + ' ' + UnitSymbol(unit);
}

QString FormatTotalText(double total) {
    return FormatTotalText(total, DecimalSeparator());
}
